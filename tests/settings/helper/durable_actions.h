#pragma once

#include "i18n/language_context.h"
#include "settings/settings_store.h"

#include <QString>

namespace hl::test {

/// The user's actions the durability check replays, one storage write each, the language last.
inline constexpr int kDurableActionCount = 5;

/// Performs the first `count` of those actions.
inline void runDurableActions(SettingsStore& store, LanguageContext& language, int count)
{
    const auto steps = {
        +[](SettingsStore& s, LanguageContext&) { s.setTheme(QStringLiteral("ivory")); },
        +[](SettingsStore& s, LanguageContext&) { s.toggleLayer(LayerKey::Week); },
        +[](SettingsStore& s, LanguageContext&) { s.setArtXform({.scale = 1.25, .offY = -0.2}); },
        +[](SettingsStore& s, LanguageContext&) {
            // Everything the settings file has to escape: separators, quotes, a line break, non-ASCII text.
            s.addReminder({.id = QStringLiteral("m7l1k1a1"),
                           .title = QStringLiteral("Pray, \"now\"; x=1 \\ \u665a\u7977\nline two"),
                           .date = QStringLiteral("2025-03-12"),
                           .time = QStringLiteral("21:00"),
                           .repeat = Repeat::Weekly,
                           .notify = true});
        },
        +[](SettingsStore&, LanguageContext& l) { l.setLang(QStringLiteral("zh-TW")); },
    };
    static_assert(kDurableActionCount == 5);
    int done = 0;
    for (auto step : steps) {
        if (done++ == count) break;
        step(store, language);
    }
}

} // namespace hl::test
