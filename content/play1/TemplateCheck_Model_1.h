#pragma once
#include <string>
#include <vector>

class JsonList;
class PrefabSetting;

// Whether the heap mode can build every level the tables describe: a Mode 1 object template for
// every model id a level can ask for (the model table, the designer-fixed kinds of every Mode 1
// level and the collection kind), each built as the heap needs it (one collider on the root, a
// dynamic body, the tag "Emoji", layer 8), and tutorial spots for all of level 1's objects. Run it
// on a registry whose dictionaries are built. One line per problem; empty when all is well.
std::vector<std::string> CheckModel1Templates(const JsonList& tables, const PrefabSetting& setting);
