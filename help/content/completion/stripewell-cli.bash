# SPDX-License-Identifier: MIT
# bash completion for stripewell-cli: its commands, each command's options, the values of an
# option that takes one from a list (symbol types, bar heights, formats, resolutions, label
# stocks), and files and folders where an option or the command names one. The marked parts are
# made from the command line's declaration when the program is built.

_stripewell_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} option= prefix= command=${COMP_WORDS[1]}
    local options= kind= values= operand= ended= i
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        # generated: commands
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
    fi
    # The option whose value is being completed: "--format png", or "--format=png" split at the
    # "=" (as bash splits words by default) or kept whole.
    if [[ $cur == = ]]; then
        option=${COMP_WORDS[COMP_CWORD - 1]} cur=
    elif ((COMP_CWORD > 2)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == = ]]; then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}
    else
        option=${COMP_WORDS[COMP_CWORD - 1]}
    fi
    for ((i = 2; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && ended=1
    done
    case $command in
    # generated: options
    *) return ;;
    esac
    if [[ -n $ended ]]; then
        kind=$operand
    elif [[ -z $kind ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$options" -- "$cur"))
            return
        fi
        kind=$operand
    fi
    case $kind in
    words) COMPREPLY=($(compgen -W "$values" -- "$cur")) ;;
    files) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- "$cur")) ;;
    folders) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")) ;;
    esac
    if [[ -n $prefix ]]; then
        COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
    fi
}
complete -F _stripewell_cli stripewell-cli
