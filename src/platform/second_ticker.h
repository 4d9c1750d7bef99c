#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hl {

class Clock;

/// Milliseconds from `epochMs` to the next whole second: 1..1000, a full 1000 when `epochMs` is already on
/// one.
int msUntilNextWholeSecond(qint64 epochMs);

class SecondTicker;

/// Ends a tick subscription when reset or destroyed. Move-only; an empty handle does nothing, and neither does
/// one that outlives its ticker.
class TickSubscription {
public:
    TickSubscription() = default;
    TickSubscription(std::weak_ptr<SecondTicker*> ticker, std::uint64_t id)
        : m_ticker(std::move(ticker))
        , m_id(id)
    {
    }
    TickSubscription(TickSubscription&& other) noexcept { *this = std::move(other); }
    TickSubscription& operator=(TickSubscription&& other) noexcept;
    TickSubscription(const TickSubscription&) = delete;
    TickSubscription& operator=(const TickSubscription&) = delete;
    ~TickSubscription() { reset(); }

    void reset();
    /// Whether it still stands for a subscription of a living ticker.
    bool isActive() const { return !m_ticker.expired(); }

private:
    std::weak_ptr<SecondTicker*> m_ticker;
    std::uint64_t m_id = 0;
};

/// One shared tick on every whole second of the wall clock, for every view that shows the time.
///
/// Idle while nobody listens; the first subscriber arms a one-shot timer up to the next whole second, after
/// which a 1000 ms repeating timer runs until the last subscriber leaves. A tick that lands well off a whole
/// second (the wall clock was set, or the machine slept) re-aligns to the next one instead of drifting.
class SecondTicker final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecondTicker)

public:
    enum class State { Idle, Aligning, Running };

    explicit SecondTicker(const Clock& clock, QObject* parent = nullptr);
    ~SecondTicker() override;

    /// Adds `callback`; it is first called at the next tick, never at once. Subscribers are called in the
    /// order they subscribed; one that throws is skipped for that tick and the others still run.
    [[nodiscard]] TickSubscription subscribeTick(std::function<void()> callback);

    State state() const;
    int subscriberCount() const { return static_cast<int>(m_subscribers.size()); }
    /// The delay the alignment timer was armed with, while aligning.
    int alignmentDelayMs() const { return m_align.interval(); }

    /// A tick that lands further than this from a whole second re-aligns.
    static constexpr int kRealignToleranceMs = 40;

    /// Calls every subscriber once.
    void fireTick();
    /// What an expiry of the repeating timer does: tick, and re-align when the tick landed off the beat.
    void handleSecondTimer();

private:
    friend class TickSubscription;
    struct Subscriber {
        std::uint64_t id;
        std::function<void()> callback;
    };

    void unsubscribe(std::uint64_t id);
    void start();
    void stop();
    void onAligned();

    const Clock& m_clock;
    std::vector<Subscriber> m_subscribers;
    std::uint64_t m_nextId = 1;
    QTimer m_align;
    QTimer m_second;
    /// What subscriptions hold on to: it goes with the ticker, so a late handle finds nothing to end.
    std::shared_ptr<SecondTicker*> m_self = std::make_shared<SecondTicker*>(this);
};

} // namespace hl
