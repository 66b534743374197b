/*
 * Appends each event to a file as one line, opening and flushing it within the call, so a failed
 * write is noticed and logged at once.
 */
#include "platform/JsonLinesAnalytics.h"

#include <fstream>

#include "platform/Json.h"
#include "platform/Log.h"

namespace brickyard {

void JsonLinesAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                                  const std::string& value) {
    const Json line = {{"event", name}, {"params", {{parameter, value}}}};
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    // Bytes that are not valid UTF-8 become replacement characters; the default handler would
    // throw.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) Log::Error("analytics: cannot append to " + file_.string() + "; the event is lost");
}

}  // namespace brickyard
