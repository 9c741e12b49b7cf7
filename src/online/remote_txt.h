// A label that shows a notice fetched from the web: one GET each time the label starts, the
// body shown exactly as received; a failed fetch is logged and the label keeps its scene text.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"

namespace online {

class RemoteTXT : public engine::Component {
public:
    // The notice file's address; none is built in. An empty address shows no notice: nothing is
    // fetched, nothing is logged and the label keeps its text.
    std::string url;

    // Starts one GET of url; the reply writes the label on the main thread.
    void GetRemoteTextContent(const std::string& address);

protected:
    void start() override;
    void onDestroy() override;

private:
    // Cleared on destruction, so a reply that arrives after the scene is gone touches nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace online
