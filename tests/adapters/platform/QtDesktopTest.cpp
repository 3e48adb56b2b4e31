// SPDX-License-Identifier: MIT
#include "platform/QtDesktop.h"

#include "tests/support/TempDir.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace stripewell::platform {
namespace {

// Sets an environment variable, or unsets it for a null value, until the end of the scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name)
        , m_old(qgetenv(name)) {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~ScopedVariable() { m_old.isNull() ? qunsetenv(m_name) : qputenv(m_name, m_old); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
};

// Where a picture is saved unless the user chose a folder before: the first of the pictures,
// documents and home folders that is there, and never a folder outside a home folder.
TEST(QtDesktop, PicturesGoToTheFirstOfTheUsersFoldersThatIsThere) {
    const testing::TempDir scratch;
    const std::filesystem::path both = scratch.path() / "both";
    const std::filesystem::path documentsOnly = scratch.path() / "documents only";
    const std::filesystem::path bare = scratch.path() / "bare";
    std::filesystem::create_directories(both / "Pictures");
    std::filesystem::create_directories(both / "Documents");
    std::filesystem::create_directories(documentsOnly / "Documents");
    std::filesystem::create_directories(bare);
    const struct {
        const char* what;
        QByteArray home; // null: not set
        std::string expected;
    } cases[] = {
        {"pictures and documents", QByteArray(both.c_str()), (both / "Pictures").string()},
        {"documents only", QByteArray(documentsOnly.c_str()),
         (documentsOnly / "Documents").string()},
        {"neither", QByteArray(bare.c_str()), bare.string()},
        {"a home folder that is not there", QByteArray((scratch.path() / "gone").c_str()), ""},
        {"no home folder", QByteArray(), ""},
    };
    // The folders' names come from the user's configuration, which this test leaves empty.
    const ScopedVariable config("XDG_CONFIG_HOME", QByteArray((scratch.path() / "config").c_str()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedVariable home("HOME", c.home);
        QtDesktop desktop;
        EXPECT_EQ(desktop.PicturesLocation().toStdString(), c.expected);
    }
}

} // namespace
} // namespace stripewell::platform
