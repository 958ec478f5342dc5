#pragma once
// File > Open, Close, Save and Save As: settings files as a whole, for the
// session windows of a frame.

namespace stampel {

class SessionFrame;

namespace filecommands {

// A settings file is current: the main caption names one and
// CurrentSettingsFile is set.
bool hasCurrentSettingsFile(const SessionFrame& frame);

void open(SessionFrame& frame);
void close(SessionFrame& frame);
void save(SessionFrame& frame);
void saveAs(SessionFrame& frame);

}  // namespace filecommands

}  // namespace stampel
