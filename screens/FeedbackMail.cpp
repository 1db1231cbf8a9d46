/*
 * Builds the support mail's subject; the overload without arguments passes this app's name and
 * version on, so "Foo" and "1.2" give "Foo [1.2] Support".
 */
#include "screens/FeedbackMail.h"

#include "engine/platform/Device.h"
#include "services/Utilities.h"

namespace UITemplate {

std::string SupportMailSubject(std::string_view appName, std::string_view version) {
    std::string subject(appName);
    subject += " [";
    subject += version;
    subject += "] Support";
    return subject;
}

std::string SupportMailSubject() {
    return SupportMailSubject(Utilities::AppInfo().AppName, engine::Device::AppVersion());
}

}  // namespace UITemplate
