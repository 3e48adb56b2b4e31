// SPDX-License-Identifier: MIT
#pragma once

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <string>

namespace stripewell::formats {

// libjpeg reports an error by calling error_exit, which must not return: ours jumps back to the
// setjmp of the call that started the work. Warnings are not printed: the caller says what went
// wrong.
struct JpegFailure {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};

    jpeg_error_mgr* Install() {
        jpeg_std_error(&manager);
        manager.error_exit = Failed;
        manager.emit_message = Quiet;
        return &manager;
    }

    std::string Message(j_common_ptr jpeg) {
        char message[JMSG_LENGTH_MAX] = {};
        manager.format_message(jpeg, message);
        return message;
    }

    [[noreturn]] static void Failed(j_common_ptr jpeg) {
        std::longjmp(reinterpret_cast<JpegFailure*>(jpeg->err)->jump, 1);
    }
    static void Quiet(j_common_ptr, int) {}
};

} // namespace stripewell::formats
