#pragma once

#include "calendar/notifications.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace hl::test {

/// A notification service that records what it is asked and keeps the set of notifications that would
/// fire. Like a real service it acts on each call in call order; its answers come at once, or, with
/// `deferAnswers`, only when the test releases them, to stand for a slow asynchronous service.
class RecordingNotifications final : public NotificationService {
public:
    struct Scheduled {
        QString id;
        NotificationContent content;
        NotificationTrigger trigger;
    };

    // Behaviour, set by the test.
    bool granted = false;        ///< what both permission questions answer
    bool grantOnRequest = false; ///< asking grants the permission from then on
    bool failCancelAll = false;
    bool deferAnswers = false;

    // What happened.
    QStringList calls;              ///< "get", "request", "cancelAll", "schedule <title>", "cancel <id>"
    std::vector<Scheduled> pending; ///< scheduled and not cancelled: what would fire

    void getNotificationPermission(PermissionDone done) override
    {
        calls << QStringLiteral("get");
        const NotificationPermission answer = permission();
        reply([done, answer] { done(answer); });
    }
    void requestNotificationPermission(PermissionDone done) override
    {
        calls << QStringLiteral("request");
        if (grantOnRequest) granted = true;
        const NotificationPermission answer = permission();
        reply([done, answer] { done(answer); });
    }
    void scheduleNotification(const NotificationContent& content, const NotificationTrigger& trigger,
                              ScheduleDone done) override
    {
        calls << QStringLiteral("schedule ") + content.title;
        if (++m_scheduleCalls == m_failAt) {
            reply([done] { done(std::nullopt); });
            return;
        }
        const QString id = QStringLiteral("n%1").arg(m_scheduleCalls);
        pending.push_back({.id = id, .content = content, .trigger = trigger});
        reply([done, id] { done(id); });
    }
    void cancelNotification(const QString& id, Done done) override
    {
        calls << QStringLiteral("cancel ") + id;
        std::erase_if(pending, [&id](const Scheduled& s) { return s.id == id; });
        reply([done] { done(true); });
    }
    void cancelAllNotifications(Done done) override
    {
        calls << QStringLiteral("cancelAll");
        if (!failCancelAll) pending.clear();
        const bool ok = !failCancelAll;
        reply([done, ok] { done(ok); });
    }

    /// Makes the n-th scheduleNotification call from now on (counted from 1) fail.
    void failOnScheduleCall(int n) { m_failAt = m_scheduleCalls + n; }

    /// The titles of what would fire, in the order scheduled.
    QStringList pendingTitles() const
    {
        QStringList titles;
        for (const Scheduled& s : pending)
            titles << s.content.title;
        return titles;
    }

    /// Delivers the oldest held answer; false when none is held.
    bool releaseOne()
    {
        if (m_held.empty()) return false;
        auto answer = std::move(m_held.front());
        m_held.pop_front();
        answer();
        return true;
    }
    /// Delivers held answers, including those the delivered ones lead to, until none is left.
    void releaseAll()
    {
        while (releaseOne()) {
        }
    }
    size_t heldAnswers() const { return m_held.size(); }

private:
    NotificationPermission permission() const
    {
        return {.status = granted ? QStringLiteral("granted") : QStringLiteral("denied"), .granted = granted};
    }
    void reply(std::function<void()> answer)
    {
        if (deferAnswers)
            m_held.push_back(std::move(answer));
        else
            answer();
    }

    int m_scheduleCalls = 0;
    int m_failAt = 0;
    std::deque<std::function<void()>> m_held;
};

} // namespace hl::test
