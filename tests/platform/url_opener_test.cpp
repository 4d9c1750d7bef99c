/*
 * Tests UrlOpener's checks on what may be handed to the system. RecordingOpener overrides
 * openWithSystem to record each URL that passes, so the tests can compare what open and openFolder
 * return with what reached the system.
 */
#include "platform/url_opener.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace hl {
namespace {

// Records what would reach the system's handler instead of opening anything.
class RecordingOpener final : public UrlOpener {
public:
    QStringList opened;

protected:
    // Always reporting success makes open's result depend only on its own checks.
    bool openWithSystem(const QUrl& url) override
    {
        opened << url.toString();
        return true;
    }
};

TEST(UrlOpener, OnlyWebMailAndPhoneAddressesLeaveTheApplication)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    // Scheme case does not matter, while a web or mail address with nothing after the scheme is
    // refused, as are other schemes, an empty string and a relative path.
    const Case cases[] = {
        {.url = "https://horalume.app/privacy", .allowed = true},
        {.url = "http://example.org/terms", .allowed = true},
        {.url = "HTTPS://EXAMPLE.ORG/", .allowed = true},
        {.url = "mailto:hello@example.org", .allowed = true},
        {.url = "tel:+15550100", .allowed = true},
        {.url = "ftp://example.org/file", .allowed = false},
        {.url = "file:///etc/passwd", .allowed = false},
        {.url = "javascript:alert(1)", .allowed = false},
        {.url = "https://", .allowed = false},
        {.url = "mailto:", .allowed = false},
        {.url = "", .allowed = false},
        {.url = "/relative/path", .allowed = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        RecordingOpener opener;
        EXPECT_EQ(opener.open(QUrl(QString::fromLatin1(c.url))), c.allowed);
        EXPECT_EQ(opener.opened.size(), c.allowed ? 1 : 0) << "a refused address never reaches the system";
    }
}

// A folder a file was saved in may be shown in the file manager; a file, or a path that is not there, may
// not.
TEST(UrlOpener, OpensOnlyFoldersThatExist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("picture.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    RecordingOpener opener;
    EXPECT_TRUE(opener.openFolder(dir.path()));
    EXPECT_FALSE(opener.openFolder(file.fileName()));
    EXPECT_FALSE(opener.openFolder(dir.filePath(QStringLiteral("gone"))));
    EXPECT_FALSE(opener.openFolder(QString()));
    // Only the existing folder reached the system, as a local file URL.
    EXPECT_EQ(opener.opened, QStringList{QUrl::fromLocalFile(dir.path()).toString()});
}

} // namespace
} // namespace hl
