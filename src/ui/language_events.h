#pragma once

class QObject;

namespace hl {

class LanguageContext;

/// Sends QEvent::LanguageChange to every widget now, top-level windows first and then down their trees, so
/// that each reads its texts again in changeEvent.
void announceLanguageChange();

/// Announces every change of `language` so, at once, for as long as `context` lives.
void followLanguage(const LanguageContext& language, QObject* context);

} // namespace hl
