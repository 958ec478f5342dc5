#pragma once
// File > Open, Close, Save and Save As: settings files as a whole, for the
// session windows of a frame.

class QString;

namespace stampel {

class SessionFrame;

namespace filecommands {

// A settings file is current: the main caption names one and
// CurrentSettingsFile is set.
bool hasCurrentSettingsFile(const SessionFrame& frame);

void open(SessionFrame& frame);
// What File Open does once a file is chosen: the open session windows close
// (each may ask to save first) and the file's sessions take their place,
// none activated; the file becomes the current one.
void openFile(SessionFrame& frame, const QString& path);
void close(SessionFrame& frame);
void save(SessionFrame& frame);
void saveAs(SessionFrame& frame);

}  // namespace filecommands

}  // namespace stampel
