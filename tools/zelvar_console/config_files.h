#pragma once
// The two configuration files the add-in reads (INI text, no extension):
// where they are and how a value is read from them.
#include <string>

namespace zc {

// The folder joined to a name with the system's separator.
std::string joinPath(const std::string& folder, const std::string& name);
// A folder of the maker's folder in the program-data folder ("library", "AddInZelvar").
std::string makerFolder(const std::string& name);
// The value of key in [section], letter case of both ignored; the last one
// wins, as the add-in reads it; empty when absent.
std::string iniValue(const std::string& text, const std::string& section, const std::string& key);

}  // namespace zc
