#pragma once

class VANTOnogpu;

// Rebuilds the collection's list of file presets from the ".mtp" files in the
// settings folder, in name order. Every file that passes the preset-file
// checks gives one record; other entries are passed over. A folder that
// cannot be read leaves the list empty.
void ScanFilePresets(VANTOnogpu& plugin);
