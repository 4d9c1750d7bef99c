#pragma once

#include "app/second_ticker.h"
#include "app/url_opener.h"
#include "calendar/clock.h"

#include <memory>

namespace hl {

/// The services of one run, created once at start-up in dependency order and handed to the screens.
struct AppContext {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<SecondTicker> ticker;
    std::unique_ptr<UrlOpener> urlOpener;
};

} // namespace hl
