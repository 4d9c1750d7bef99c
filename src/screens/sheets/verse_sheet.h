#pragma once

#include "calendar/tables.h"
#include "ui/screen_services.h"

#include <QWidget>

#include <memory>

namespace hl {

class PressableCard;
class TextBlock;
class Timer;

/// The verse large, its reference, and "Share verse", which hands the verse to the share service as its
/// text, a line feed, "——" and the reference. The desktop's share is the clipboard, which shows nothing by
/// itself, so a taken share is confirmed on the button itself for `kConfirmMs`; a refused one shows nothing.
class VerseSheet final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VerseSheet)

public:
    VerseSheet(const Verse& verse, const ScreenServices& services, QWidget* parent = nullptr);
    ~VerseSheet() override;

    /// "text\n——ref", the message the share service is handed.
    static QString shareMessage(const Verse& verse);

    static constexpr int kConfirmMs = 2000;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void share();
    void showConfirmation(bool shown);

    Verse m_verse;
    ScreenServices m_services;
    std::unique_ptr<Timer> m_confirmTimer;
    TextBlock* m_header = nullptr;
    PressableCard* m_shareButton = nullptr;
    TextBlock* m_shareLabel = nullptr;
    TextBlock* m_confirmation = nullptr;
};

} // namespace hl
