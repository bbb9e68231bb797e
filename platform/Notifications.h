// Desktop notifications (the freedesktop Notify call on the session bus).
#pragma once

#include <string>

enum class TNotificationUrgency { nuLow, nuNormal, nuCritical };

// Sends one notification without waiting: the application's icon and desktop entry, no actions,
// the given time-out (0: until dismissed) and urgency.
// Without a session bus or a notification server nothing is shown and nothing fails.
void ShowDesktopNotification(const std::string& AppName, const std::string& Summary, const std::string& Body,
                             int TimeoutMs, TNotificationUrgency Urgency = TNotificationUrgency::nuNormal);
