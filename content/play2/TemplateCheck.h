#pragma once
#include <string>
#include <vector>

class JsonList;
class PrefabSetting;

// Whether the template registry can serve every request the tables can make of it: a Mode 2
// object template for every model id a level can deal (the model table and every designer-fixed
// kind of a Mode 2 level), and a frame-group template for every layer kind the layer draw can
// choose (the layer-kind table, every kind a Mode 2 level weighs, and the small kinds 1-5 the
// draw falls back to), whose frames sit on the kind's cell runs and hold the kind's units.
// Run it on a registry whose dictionaries are built (InitializeEmojiDictionary). One line per
// problem, naming the id; empty when the registry is complete.
std::vector<std::string> CheckTemplates(const JsonList& tables, const PrefabSetting& setting);
