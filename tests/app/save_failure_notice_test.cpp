/*
 * Checks the notice that appears when settings cannot be saved. A run of failing writes, called a
 * spell, gets one notice, worded in the current language and for the latest reason. Once
 * dismissed, the notice stays closed for the rest of the spell. A successful write closes it and
 * ends the spell. A switchable in-memory storage lets the test make writes fail or succeed, and
 * the notice's title and body labels, found by object name, are compared with catalogue text for
 * the same keys.
 */
#include "app/app_context.h"
#include "app/application.h"
#include "app/main_window.h"
#include "i18n/catalogue.h"
#include "platform/key_value_storage.h"
#include "ui/confirm_dialog.h"

#include "build_info.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace hl {
namespace {

// Storage whose disk the test fills and empties: while `failure` is set every write fails with it and stays
// pending, as the settings file's storage does; the next write that succeeds says so.
class SwitchableStorage final : public KeyValueStorage {
public:
    std::optional<QString> get(const QString& key) override
    {
        // Returns a copy of the stored value, or nullopt for a key never set.
        const auto it = m_values.constFind(key);
        return it == m_values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    void set(const QString& key, const QString& value) override
    {
        // The value is kept even when the write is reported as failed, so reads still see it; each
        // set reports the current failure state to the base class.
        m_values.insert(key, value);
        reportWrite(failure);
    }

    // Switched by the test between writes; None makes writes succeed.
    WriteFailure failure = WriteFailure::None;

private:
    QHash<QString, QString> m_values;
};

class SaveFailureNoticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<SwitchableStorage>();
        storage = owned.get();
        context = createAppContext(std::move(owned), NotificationStart::Deferred);
        context->language->setLang(QStringLiteral("en"));
        window = createMainWindow(*context);
        window->resize(760, 900);
        window->show();
    }

    ConfirmDialog* findNotice() const
    {
        // Null until the first failure, since the test expects no notice to exist while saving
        // works.
        return window->findChild<ConfirmDialog*>(QStringLiteral("saveFailureNotice"));
    }

    QString shown(const char* name) const
    {
        // A closed notice reads as "<closed>", so a text comparison fails with a clear message
        // instead of matching old label text.
        if (!notice->isOpen()) return QStringLiteral("<closed>");
        auto* label = notice->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
    static QString said(const QString& lang, const QString& key)
    {
        // Expected text comes from the catalogue with "name" filled in with the product name, the
        // same substitution the notice's wording needs.
        return Translator(lang).t(key, {{QStringLiteral("name"), QString::fromUtf8(build::kProductName)}});
    }

    SwitchableStorage* storage = nullptr;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<MainWindow> window;
    ConfirmDialog* notice = nullptr;
};

TEST_F(SaveFailureNoticeTest, SaysOnceWhileSavingFailsAndGoesWhenItWorksAgain)
{
    SettingsStore& store = *context->store;
    EXPECT_EQ(findNotice(), nullptr) << "nothing to say, nor made, while saving works";

    storage->failure = WriteFailure::NoRoom;
    store.setTheme(QStringLiteral("ivory"));
    notice = findNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isOpen());
    // The spy is made after the first opening, so count() counts only later re-openings.
    QSignalSpy opened(notice, &ModalOverlay::opened);
    store.setFace(QStringLiteral("sym-dove"));
    store.setMoreFeasts(true);
    EXPECT_EQ(opened.count(), 0) << "one notice for several failing changes";
    EXPECT_EQ(shown("noticeTitle"), said(QStringLiteral("en"), QStringLiteral("saving.title")));
    EXPECT_EQ(shown("noticeBody"), said(QStringLiteral("en"), QStringLiteral("saving.noRoom")));

    // It follows the language, and a new reason rewords it without opening another.
    context->language->setLang(QStringLiteral("de"));
    storage->failure = WriteFailure::NoPermission;
    store.setTheme(QStringLiteral("dawn"));
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(shown("noticeTitle"), said(QStringLiteral("de"), QStringLiteral("saving.title")));
    EXPECT_EQ(shown("noticeBody"), said(QStringLiteral("de"), QStringLiteral("saving.noPermission")));

    // Dismissed, it stays away for the rest of the spell.
    QTest::mouseClick(notice->confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(notice->isOpen());
    store.setTheme(QStringLiteral("ivory"));
    EXPECT_EQ(opened.count(), 0);

    // A good write ends the spell; the next failure is a new one.
    storage->failure = WriteFailure::NoRoom;
    store.setTheme(QStringLiteral("dawn"));
    // A failure right after dismissal still belongs to the dismissed spell, so nothing reopens.
    EXPECT_EQ(opened.count(), 0) << "still the same spell";
    storage->failure = WriteFailure::None;
    store.setTheme(QStringLiteral("ivory"));
    // The successful write clears the store's failure state, which is what ends the spell.
    EXPECT_EQ(store.saveFailure(), WriteFailure::None);
    storage->failure = WriteFailure::NoFolder;
    store.setTheme(QStringLiteral("dawn"));
    // Exactly one re-opening once the old spell has ended.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(findNotice(), notice) << "the one notice says it again";
    EXPECT_EQ(shown("noticeBody"), said(QStringLiteral("de"), QStringLiteral("saving.noFolder")));

    storage->failure = WriteFailure::None;
    store.setTheme(QStringLiteral("ivory"));
    EXPECT_FALSE(notice->isOpen()) << "a good write takes an open notice away";
}

} // namespace
} // namespace hl
