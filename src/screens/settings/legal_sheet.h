#pragma once

#include "ui/modal_overlay.h"

namespace hl {

class LanguageContext;
class TextBlock;

/// The privacy policy and the terms of use, shown inside the program in a sheet like the dial's: what is
/// stored where and that nothing leaves the computer; the licence, GPL-3.0-or-later, with its full text.
/// It follows the language while open.
class LegalSheet final : public ModalOverlay {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LegalSheet)

public:
    enum class Document { Privacy, Terms };

    LegalSheet(const LanguageContext& language, QWidget* owner);

    void openPrivacy() { showDocument(Document::Privacy); }
    void openTerms() { showDocument(Document::Terms); }
    Document document() const { return m_document; }
    /// The sheet's text as shown, the licence included.
    QString text() const;

    /// Where the settings and reminders are kept on this computer.
    static QString settingsFile();
    /// The licence text the program is given under, as shipped in it.
    static QString licenceText();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showDocument(Document document);
    void retranslate();

    const LanguageContext& m_language;
    Document m_document = Document::Privacy;
    TextBlock* m_header = nullptr;
    TextBlock* m_body = nullptr;
    TextBlock* m_licence = nullptr;
};

} // namespace hl
