/*
 * Keeps the loaded terminology and region contexts in memory as trees of coded items and answers
 * lookups on them. JSON text from the compiled-in defaults, a single file or a user folder is
 * parsed into a Context, and only a completely read context is stored, replacing one of the same
 * name. The find and get methods look a context up by name, walk down it by code, and copy what
 * they find into the caller's lists or objects. Other methods match a terminology entry against
 * the loaded contexts and the scene's colour nodes, refresh it from them, or turn it into text
 * kept as a node attribute. The order in which contexts were first loaded decides which one wins
 * when several hold the same codes.
 */
#include "vtkTarnelTerminologiesModuleLogic.h"

#include "vtkTarnelTerminologyCategory.h"
#include "vtkTarnelTerminologyEntry.h"
#include "vtkTarnelTerminologyType.h"

#include "vtkTarnelTerminologiesDefaultContexts.h"

#include <vtkKSDLColorNode.h>
#include <tarnelJsonValue.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <vtkCollection.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkStringArray.h>
#include <vtk_jsoncpp.h>
#include <vtksys/Directory.hxx>
#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <type_traits>
#include <vector>

vtkStandardNewMacro(vtkTarnelTerminologiesModuleLogic);

namespace
{
using CodeIdentifier = vtkTarnelTerminologiesModuleLogic::CodeIdentifier;

/// One item of a context: a category, type, modifier or region. The
/// children of a category are its types, those of a type or region its
/// modifiers.
struct Item
{
  // Identity of the item among its siblings: lookups compare its scheme and value, not its
  // meaning.
  CodeIdentifier Code;
  // Short name, searched along with the code meaning. It stays empty when the JSON has neither
  // "label" nor a text member ending in "Label".
  std::string Label;
  // Starts as INVALID_COLOR, which therefore remains in an item whose JSON gives no recommended
  // colour.
  unsigned char Color[3] = { vtkTarnelTerminologyType::INVALID_COLOR[0], vtkTarnelTerminologyType::INVALID_COLOR[1],
    vtkTarnelTerminologyType::INVALID_COLOR[2] };
  // Read for items of each level, but copied out only for categories, by copyToCategory.
  bool ShowAnatomy = false;
  // Held by value, so replacing or moving a context invalidates pointers to the items below it.
  std::vector<Item> Children;
};

struct Context
{
  // Key of the context within its list; readContextTree refuses an empty name, so an empty lookup
  // name finds nothing.
  std::string Name;
  std::vector<Item> Items;
};

// The code meaning is left out on purpose of the comparison: two items with scheme "X" and value
// "12" are the same code even if one reads "Liver" and the other "liver".
bool sameCode(const CodeIdentifier& a, const CodeIdentifier& b)
{
  return a.CodeValue == b.CodeValue && a.CodingSchemeDesignator == b.CodingSchemeDesignator;
}

// Returns the first item with the code, or null. The pointer refers into the vector, so it must
// not be kept across a load that may replace or move the contexts.
const Item* findItem(const std::vector<Item>& items, const CodeIdentifier& code)
{
  for (const Item& item : items)
  {
    if (sameCode(item.Code, code))
    {
      return &item;
    }
  }
  return nullptr;
}

std::string lower(std::string text)
{
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can give for bytes above 127. The conversion goes byte by byte, so it does not
  // treat multi-byte characters as units.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Expects the search text already in lower case, so that listItems converts it once and not for
// each item. The code value itself is not searched.
bool matches(const Item& item, const std::string& lowerSearch)
{
  // An empty search lists everything; the modifier listings rely on this by passing an empty
  // string.
  if (lowerSearch.empty())
  {
    return true;
  }
  return lower(item.Code.CodeMeaning).find(lowerSearch) != std::string::npos ||
         lower(item.Label).find(lowerSearch) != std::string::npos;
}

/// The listed codes of \a items matching \a search, each code once.
void listItems(const std::vector<Item>& items, const std::string& search, std::vector<CodeIdentifier>& codes,
  std::vector<const Item*>* listed = nullptr)
{
  // The results are appended to codes and listed without clearing them, so the callers empty their
  // output first.
  const std::string lowerSearch = lower(search);
  std::set<std::pair<std::string, std::string>> seen;
  for (const Item& item : items)
  {
    // The text match is tested before the code is recorded, so an item that does not match does
    // not use up its code. With two items of code X:12, "Liver" and "Hepatic", a search for "hep"
    // skips the first and still lists the second.
    if (!matches(item, lowerSearch) ||
        !seen.insert(std::make_pair(item.Code.CodingSchemeDesignator, item.Code.CodeValue)).second)
    {
      continue;
    }
    codes.push_back(item.Code);
    // Filled in step with codes, so entry i of both describes the same item. The pointers are into
    // items and last only as long as that vector is unchanged.
    if (listed)
    {
      listed->push_back(&item);
    }
  }
}

// Serves types, regions and both kinds of modifiers, which share one object class.
void copyToType(const Item& item, vtkTarnelTerminologyType* type)
{
  type->SetValueSchemeMeaning(item.Code.CodeValue, item.Code.CodingSchemeDesignator, item.Code.CodeMeaning);
  type->SetLabel(item.Label);
  type->SetRecommendedDisplayRGBValue(item.Color[0], item.Color[1], item.Color[2]);
  // Derived from the children read from the JSON; a modifier has none, because reading stops at
  // that level, so it gets false here.
  type->SetHasModifiers(!item.Children.empty());
}

void copyToCategory(const Item& item, vtkTarnelTerminologyCategory* category)
{
  category->SetValueSchemeMeaning(item.Code.CodeValue, item.Code.CodingSchemeDesignator, item.Code.CodeMeaning);
  category->SetShowAnatomy(item.ShowAnatomy);
}

/// Copies a found item into \a object; false when either is missing.
template <class T>
bool copyFound(const Item* item, T* object)
{
  if (!item || !object)
  {
    return false;
  }
  // The choice is made at compile time: only the branch that fits T is instantiated, since the two
  // copy functions take different object classes.
  if constexpr (std::is_same<T, vtkTarnelTerminologyCategory>::value)
  {
    copyToCategory(*item, object);
  }
  else
  {
    copyToType(*item, object);
  }
  return true;
}

// An entry counts as set only when its code value is non-empty; a null entry, a null value and an
// empty value are all treated as "no code".
bool hasCode(vtkCodedEntry* entry)
{
  return entry && entry->GetCodeValue() && *entry->GetCodeValue();
}

bool sameCodedEntry(vtkCodedEntry* a, vtkCodedEntry* b)
{
  const bool aHas = hasCode(a);
  const bool bHas = hasCode(b);
  // Two entries without a code are equal, while one with a code never equals one without. A colour
  // that has no region thus matches an entry that has no region, but not an entry that names one.
  if (!aHas || !bHas)
  {
    return aHas == bHas;
  }
  return std::string(a->GetCodeValue()) == b->GetCodeValue() &&
         std::string(a->GetCodingSchemeDesignator()) == b->GetCodingSchemeDesignator();
}

//----------------------------------------------------------------------------
// Reading the JSON form of contexts.

bool readText(const Json::Value& object, const char* key, std::string& text)
{
  // The subscript on a const value gives a null value for an absent key and adds nothing, so a
  // missing member and one that is not text both end in false, with text left as it was.
  const Json::Value& value = object[key];
  if (!value.isString())
  {
    return false;
  }
  text = value.asString();
  return true;
}

/// A flag written as a JSON boolean or as the text "true"/"false".
bool readFlag(const Json::Value& object, const char* key)
{
  const Json::Value& value = object[key];
  if (value.isBool())
  {
    return value.asBool();
  }
  // The text form ignores case, so "True" also counts. An absent member or any other value reads
  // as false and is not an error.
  return value.isString() && lower(value.asString()) == "true";
}

/// Reads one item and, under \a childrenKey, its children; \a error
/// receives the reason of a failure.
bool readItem(const Json::Value& object, const char* childrenKey, const char* grandChildrenKey, Item& item,
  std::string& error)
{
  // Tested before any member is read, since looking up a key in a JSON value that is neither an
  // object nor null makes jsoncpp throw.
  if (!object.isObject())
  {
    error = "an item is not an object";
    return false;
  }
  // All three texts must be present, but only the scheme and the value must be non-empty, as they
  // form the identity used by sameCode. An empty code meaning is accepted.
  if (!readText(object, "CodingSchemeDesignator", item.Code.CodingSchemeDesignator) ||
      !readText(object, "CodeValue", item.Code.CodeValue) || !readText(object, "CodeMeaning", item.Code.CodeMeaning) ||
      item.Code.CodingSchemeDesignator.empty() || item.Code.CodeValue.empty())
  {
    error = "an item lacks its coding scheme designator, code value or code meaning";
    return false;
  }
  // The short name: "label", else any text member named "...Label".
  if (!readText(object, "label", item.Label))
  {
    for (const std::string& key : object.getMemberNames())
    {
      // The length test requires something before the suffix: "ShortLabel" qualifies, a member
      // named just "Label" does not. The first fitting text member in the order of getMemberNames
      // wins.
      if (key.size() > 5 && key.compare(key.size() - 5, 5, "Label") == 0 && object[key].isString())
      {
        item.Label = object[key].asString();
        break;
      }
    }
  }
  item.ShowAnatomy = readFlag(object, "showAnatomy");
  const Json::Value& color = object["recommendedDisplayRGBValue"];
  // A missing colour and an explicit null are both accepted and leave INVALID_COLOR in place; a
  // colour that is present but malformed fails the item.
  if (!color.isNull())
  {
    if (!color.isArray() || color.size() != 3)
    {
      error = "the recommended colour of '" + item.Code.CodeMeaning + "' is not three numbers";
      return false;
    }
    for (Json::ArrayIndex i = 0; i < 3; ++i)
    {
      // The range is checked before the conversion below, because casting a double that does not
      // fit to unsigned char is undefined.
      if (!color[i].isNumeric() || color[i].asDouble() < 0.0 || color[i].asDouble() > 255.0)
      {
        error = "the recommended colour of '" + item.Code.CodeMeaning + "' is not in 0..255";
        return false;
      }
      // Adding one half rounds to the nearest integer, as the cast drops the fraction: 127.6
      // becomes 128.1 and then 128. The upper limit 255 becomes 255.5 and still gives 255, so
      // nothing overflows.
      item.Color[i] = static_cast<unsigned char>(color[i].asDouble() + 0.5);
    }
  }
  // A null key marks the lowest level. Any deeper lists in the JSON are ignored there, not
  // reported.
  if (!childrenKey)
  {
    return true;
  }
  const Json::Value& children = object[childrenKey];
  // An item without a children list is a leaf, not a fault.
  if (children.isNull())
  {
    return true;
  }
  if (!children.isArray())
  {
    error = std::string("the ") + childrenKey + " list of '" + item.Code.CodeMeaning + "' is not a list";
    return false;
  }
  for (const Json::Value& child : children)
  {
    Item childItem;
    // The grandchildren key moves down one level and null takes its place, which ends the
    // recursion. For a terminology, a category is read with "Type" and "Modifier", its types with
    // "Modifier" and null, and the modifiers with null.
    if (!readItem(child, grandChildrenKey, nullptr, childItem, error))
    {
      // One faulty child fails its parent and so the whole context; error already holds the reason
      // from the innermost level.
      return false;
    }
    item.Children.push_back(std::move(childItem));
  }
  return true;
}

// Can return false with an empty error: text that parses well but has, say, a list at the top
// gives no parser message. Callers must supply their own wording for that case.
bool parseJson(const std::string& text, Json::Value& root, std::string& error)
{
  return tarnel::ReadJson(text, root, error) && root.isObject();
}

bool readContextTree(const std::string& text, const char* nameKey, const char* codesKey, const char* itemsKey,
  const char* childrenKey, const char* grandChildrenKey, Context& context, std::string& error);

/// Reads a context of the given kind; false with \a error on any fault
/// (a value of another type than the format's makes jsoncpp throw: the walk
/// is guarded).
bool readContext(const std::string& text, const char* nameKey, const char* codesKey, const char* itemsKey,
  const char* childrenKey, const char* grandChildrenKey, Context& context, std::string& error)
{
  // Kept apart from the caller's error, which is written only once the outcome is known.
  std::string walkError;
  // The walk is wrapped as a function that returns its problem as text, with an empty string for
  // success. A failure must therefore never come back empty, which is why a missing message is
  // replaced by a general one.
  const std::string problem = tarnel::GuardJson([&]() -> std::string {
    return readContextTree(text, nameKey, codesKey, itemsKey, childrenKey, grandChildrenKey, context, walkError)
             ? std::string()
             : (walkError.empty() ? std::string("not a JSON object") : walkError);
  });
  if (!problem.empty())
  {
    error = problem;
    // The walk may have stored a name and some items before it failed; resetting keeps a half-read
    // context from reaching the caller.
    context = Context();
    return false;
  }
  return true;
}

// Checks from the outside in: the root object, the name, the list of items, then each item. It
// must be called through readContext, since some of the accesses can throw on values of an
// unexpected type.
bool readContextTree(const std::string& text, const char* nameKey, const char* codesKey, const char* itemsKey,
  const char* childrenKey, const char* grandChildrenKey, Context& context, std::string& error)
{
  Json::Value root;
  if (!parseJson(text, root, error))
  {
    if (error.empty())
    {
      error = "not a JSON object";
    }
    return false;
  }
  if (!readText(root, nameKey, context.Name) || context.Name.empty())
  {
    error = std::string("no context name (") + nameKey + ")";
    return false;
  }
  const Json::Value& items = root[codesKey][itemsKey];
  // An absent codes member or an absent list reaches this test as a null value and fails it. An
  // empty list passes, giving a context with a name and no items.
  if (!root[codesKey].isObject() || !items.isArray())
  {
    error = std::string("no list ") + codesKey + "/" + itemsKey;
    return false;
  }
  for (const Json::Value& object : items)
  {
    Item item;
    // The two keys set the depth: terminologies pass "Type" and "Modifier" for three levels,
    // region contexts pass "Modifier" and null for two.
    if (!readItem(object, childrenKey, grandChildrenKey, item, error))
    {
      return false;
    }
    context.Items.push_back(std::move(item));
  }
  return true;
}

// Gives the whole content unchanged, or false with text untouched. An empty file counts as read;
// judging its content is left to the parser.
bool readFile(const std::string& filePath, std::string& text)
{
  // Terminology and context files are small; FIFOs and devices never end.
  const long long MaximumFileSize = 256LL * 1024 * 1024;
  std::error_code failure;
  // The order matters: the file type is tested first so that a pipe or device is never opened. If
  // file_size fails it returns the largest unsigned value, which the cast turns into a negative
  // number that passes the size test, so failure has to be checked after it.
  if (!std::filesystem::is_regular_file(filePath, failure) ||
      static_cast<long long>(std::filesystem::file_size(filePath, failure)) > MaximumFileSize || failure)
  {
    return false;
  }
  // Binary mode keeps the bytes as they are in the file, without line end conversion.
  std::ifstream file(filePath.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    return false;
  }
  std::ostringstream content;
  content << file.rdbuf();
  if (file.bad())
  {
    return false;
  }
  text = content.str();
  return true;
}

// Besides locating the context name, the presence of one of these two keys is how
// LoadContextFromFile tells the two kinds of file apart.
const char TerminologyNameKey[] = "SegmentationCategoryTypeContextName";
const char RegionNameKey[] = "AnatomicContextName";
// Joins the parts of a serialized entry. A part that contained it unencoded would change the part
// count, and reading would fail.
const char Separator = '|';
// The terminology name, category, type and type modifier, then the region context name, region and
// region modifier: seven parts, joined by six separators.
const size_t NumberOfParts = 7;

// Keeps empty parts, which stand for unset fields: "a||b" gives "a", "" and "b". The result has
// one part more than there are separators, so an empty text gives a single empty part.
std::vector<std::string> split(const std::string& text)
{
  std::vector<std::string> parts;
  size_t start = 0;
  while (true)
  {
    const size_t at = text.find(Separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos)
    {
      return parts;
    }
    start = at + 1;
  }
}

// A null node and an absent attribute both read as empty text.
std::string attributeText(vtkKSDLNode* node, const char* name)
{
  const char* value = node ? node->GetAttribute(name) : nullptr;
  return value ? std::string(value) : std::string();
}

void setAttributeText(vtkKSDLNode* node, const char* name, const std::string& text)
{
  if (!node)
  {
    return;
  }
  // Empty text removes the attribute instead of storing an empty one, so clearing an entry leaves
  // no trace on the node; attributeText gives the same result either way.
  if (text.empty())
  {
    node->RemoveAttribute(name);
  }
  else
  {
    node->SetAttribute(name, text.c_str());
  }
}
} // namespace

//----------------------------------------------------------------------------
class vtkTarnelTerminologiesModuleLogic::vtkInternal
{
public:
  // Names are unique within each list because contexts are added only through keep(). The order is
  // that of first loading and serves as the priority in searches over all contexts.
  std::vector<Context> Terminologies;
  std::vector<Context> RegionContexts;
  // The last path given to SetUserContextsPath, stored even when that folder could not be listed.
  std::string UserContextsPath;

  // Names are compared exactly, including case. The pointer is into the vector and is valid only
  // until the next keep() on it.
  static const Context* find(const std::vector<Context>& contexts, const std::string& name)
  {
    for (const Context& context : contexts)
    {
      if (context.Name == name)
      {
        return &context;
      }
    }
    return nullptr;
  }

  /// Adds \a context, in place of a loaded one of the same name.
  static void keep(std::vector<Context>& contexts, Context&& context)
  {
    for (Context& loaded : contexts)
    {
      if (loaded.Name == context.Name)
      {
        // The replacement takes the old place in the list, so reloading a context does not change
        // its priority against the others. Pointers to items of the old context are dangling after
        // this.
        loaded = std::move(context);
        return;
      }
    }
    contexts.push_back(std::move(context));
  }

  // Null covers both an unknown terminology and an unknown category; callers cannot tell them
  // apart, and report both as not found.
  const Item* category(const std::string& terminologyName, const CodeIdentifier& category) const
  {
    const Context* context = find(this->Terminologies, terminologyName);
    return context ? findItem(context->Items, category) : nullptr;
  }

  // A type is only looked for under the given category, because the same type code may stand under
  // several categories with different details.
  const Item* type(const std::string& terminologyName, const CodeIdentifier& categoryCode,
    const CodeIdentifier& typeCode) const
  {
    const Item* categoryItem = this->category(terminologyName, categoryCode);
    return categoryItem ? findItem(categoryItem->Children, typeCode) : nullptr;
  }

  const Item* region(const std::string& regionContextName, const CodeIdentifier& regionCode) const
  {
    const Context* context = find(this->RegionContexts, regionContextName);
    return context ? findItem(context->Items, regionCode) : nullptr;
  }
};

//----------------------------------------------------------------------------
vtkTarnelTerminologiesModuleLogic::vtkTarnelTerminologiesModuleLogic()
  : Internal(new vtkInternal)
{
  // The loading below stores into Internal, which the initializer list has created by now. The
  // shipped contexts come first, so they lead both lists and keep that place even if a user file
  // of the same name replaces them.
  const std::string terminology =
    this->LoadTerminologyFromText(vtkTarnelTerminologiesDefaultTerminology(), "the shipped terminology");
  const std::string regions =
    this->LoadRegionContextFromText(vtkTarnelTerminologiesDefaultRegionContext(), "the shipped region context");
  // A failed load returns an empty name, so one comparison covers both a failure and a shipped
  // text whose context name differs from the one the getters report.
  if (terminology != GetDefaultTerminologyName() || regions != GetDefaultRegionContextName())
  {
    vtkErrorMacro("vtkTarnelTerminologiesModuleLogic: the shipped contexts did not load");
  }
}

//----------------------------------------------------------------------------
vtkTarnelTerminologiesModuleLogic::~vtkTarnelTerminologiesModuleLogic()
{
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologiesModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Terminologies:";
  for (const Context& context : this->Internal->Terminologies)
  {
    os << " '" << context.Name << "'";
  }
  os << "\n" << indent << "RegionContexts:";
  for (const Context& context : this->Internal->RegionContexts)
  {
    os << " '" << context.Name << "'";
  }
  os << "\n" << indent << "UserContextsPath: " << this->Internal->UserContextsPath << "\n";
}

//----------------------------------------------------------------------------
const char* vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()
{
  // Must equal the name inside the shipped terminology text, since the constructor compares the
  // two and callers use this to look the context up.
  return "Tarnel general anatomy list";
}

//----------------------------------------------------------------------------
const char* vtkTarnelTerminologiesModuleLogic::GetDefaultRegionContextName()
{
  return "Tarnel anatomic regions";
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologiesModuleLogic::GetLoadedTerminologyNames(std::vector<std::string>& names)
{
  names.clear();
  for (const Context& context : this->Internal->Terminologies)
  {
    names.push_back(context.Name);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologiesModuleLogic::GetLoadedTerminologyNames(vtkStringArray* names)
{
  if (!names)
  {
    return;
  }
  // Empties the array first, so names from an earlier call do not remain. A null array is simply
  // ignored above.
  names->Initialize();
  for (const Context& context : this->Internal->Terminologies)
  {
    names->InsertNextValue(context.Name);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologiesModuleLogic::GetLoadedRegionContextNames(std::vector<std::string>& names)
{
  names.clear();
  for (const Context& context : this->Internal->RegionContexts)
  {
    names.push_back(context.Name);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologiesModuleLogic::GetLoadedRegionContextNames(vtkStringArray* names)
{
  if (!names)
  {
    return;
  }
  names->Initialize();
  for (const Context& context : this->Internal->RegionContexts)
  {
    names->InsertNextValue(context.Name);
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::IsTerminologyContextLoaded(const std::string& terminologyName)
{
  return vtkInternal::find(this->Internal->Terminologies, terminologyName) != nullptr;
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::IsRegionContextLoaded(const std::string& regionContextName)
{
  return vtkInternal::find(this->Internal->RegionContexts, regionContextName) != nullptr;
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkTarnelTerminologiesModuleLogic::GetCompatibleColorNodeIDs()
{
  std::vector<std::string> ids;
  vtkKSDLScene* scene = this->GetKSDLScene();
  // Without a scene there are no colour nodes, and the empty result also keeps
  // FindFirstColorNodeOrTerminology from using the null scene.
  if (!scene)
  {
    return ids;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLColorNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLColorNode* colorNode = vtkKSDLColorNode::SafeDownCast(node);
    if (!colorNode || !colorNode->GetID())
    {
      continue;
    }
    for (int i = 0; i < colorNode->GetNumberOfColors(); ++i)
    {
      // A single colour with a coded type makes the node compatible. Leaving the loop at that
      // point keeps the ID from being listed once per colour.
      if (hasCode(colorNode->GetTerminologyType(i)))
      {
        ids.emplace_back(colorNode->GetID());
        break;
      }
    }
  }
  return ids;
}

//----------------------------------------------------------------------------
vtkTarnelTerminologiesModuleLogic::CodeIdentifier vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(
  vtkCodedEntry* entry)
{
  if (!entry)
  {
    return CodeIdentifier();
  }
  // A null meaning becomes empty text here. This does no harm to lookups, because sameCode ignores
  // the meaning.
  return CodeIdentifier(entry->GetCodingSchemeDesignator(), entry->GetCodeValue(),
    entry->GetCodeMeaning() ? entry->GetCodeMeaning() : "");
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::FindCategoriesInTerminology(const std::string& terminologyName,
  std::vector<CodeIdentifier>& categories, const std::string& search)
{
  // Cleared before the lookup, so that a false return leaves an empty list and not the result of
  // an earlier call. True with an empty list means the terminology is loaded but nothing matches
  // the search.
  categories.clear();
  const Context* context = vtkInternal::find(this->Internal->Terminologies, terminologyName);
  if (!context)
  {
    return false;
  }
  listItems(context->Items, search, categories);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::FindTypesInTerminologyCategory(const std::string& terminologyName,
  const CodeIdentifier& category, std::vector<CodeIdentifier>& types, const std::string& search,
  vtkCollection* typeObjects)
{
  types.clear();
  if (typeObjects)
  {
    // The collection is emptied along with the codes, even if the category is then not found, so
    // the two always agree.
    typeObjects->RemoveAllItems();
  }
  const Item* categoryItem = this->Internal->category(terminologyName, category);
  if (!categoryItem)
  {
    return false;
  }
  std::vector<const Item*> listed;
  // The pointers in listed refer into the loaded context, which stays unchanged for the rest of
  // this method.
  listItems(categoryItem->Children, search, types, &listed);
  if (typeObjects)
  {
    for (const Item* item : listed)
    {
      vtkNew<vtkTarnelTerminologyType> type;
      copyToType(*item, type);
      // The collection takes its own reference, so the object outlives the vtkNew that goes out of
      // scope here. Objects are added in the order of types, one for each code.
      typeObjects->AddItem(type);
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::GetTypeModifiersInTerminologyType(const std::string& terminologyName,
  const CodeIdentifier& category, const CodeIdentifier& type, std::vector<CodeIdentifier>& modifiers)
{
  modifiers.clear();
  const Item* typeItem = this->Internal->type(terminologyName, category, type);
  if (!typeItem)
  {
    return false;
  }
  // The empty search lists every modifier, each code once. A type without modifiers gives true and
  // an empty list, while false means the type itself was not found.
  listItems(typeItem->Children, std::string(), modifiers);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::FindRegionsInRegionContext(const std::string& regionContextName,
  std::vector<CodeIdentifier>& regions, const std::string& search)
{
  regions.clear();
  const Context* context = vtkInternal::find(this->Internal->RegionContexts, regionContextName);
  if (!context)
  {
    return false;
  }
  listItems(context->Items, search, regions);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::GetRegionModifiersInRegion(const std::string& regionContextName,
  const CodeIdentifier& region, std::vector<CodeIdentifier>& modifiers)
{
  modifiers.clear();
  const Item* regionItem = this->Internal->region(regionContextName, region);
  if (!regionItem)
  {
    return false;
  }
  listItems(regionItem->Children, std::string(), modifiers);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::GetCategoryInTerminology(const std::string& terminologyName,
  const CodeIdentifier& category, vtkTarnelTerminologyCategory* categoryObject)
{
  const Item* item = this->Internal->category(terminologyName, category);
  // Both a missing item and a null object end in false, and the object is changed only on success.
  return copyFound(item, categoryObject);
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::GetTypeInTerminologyCategory(const std::string& terminologyName,
  const CodeIdentifier& category, const CodeIdentifier& type, vtkTarnelTerminologyType* typeObject)
{
  const Item* item = this->Internal->type(terminologyName, category, type);
  return copyFound(item, typeObject);
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::GetTypeModifierInTerminologyType(const std::string& terminologyName,
  const CodeIdentifier& category, const CodeIdentifier& type, const CodeIdentifier& modifier,
  vtkTarnelTerminologyType* modifierObject)
{
  const Item* typeItem = this->Internal->type(terminologyName, category, type);
  // The type has to be found first, since modifiers are kept under their type and have no list of
  // their own.
  const Item* item = typeItem ? findItem(typeItem->Children, modifier) : nullptr;
  return copyFound(item, modifierObject);
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::GetRegionInRegionContext(const std::string& regionContextName,
  const CodeIdentifier& region, vtkTarnelTerminologyType* regionObject)
{
  const Item* item = this->Internal->region(regionContextName, region);
  return copyFound(item, regionObject);
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::GetRegionModifierInRegion(const std::string& regionContextName,
  const CodeIdentifier& region, const CodeIdentifier& modifier, vtkTarnelTerminologyType* modifierObject)
{
  const Item* regionItem = this->Internal->region(regionContextName, region);
  const Item* item = regionItem ? findItem(regionItem->Children, modifier) : nullptr;
  return copyFound(item, modifierObject);
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::FindFirstColorNodeOrTerminology(vtkTarnelTerminologyEntry* entry,
  const std::vector<std::string>& preferredNames, std::string& foundName, std::string& foundColorNodeID,
  int& foundColorIndex)
{
  // A category and a type are the least needed for a match; without them nothing is searched. The
  // output arguments are untouched whenever this method returns false.
  if (!entry || !hasCode(entry->GetCategoryObject()) || !hasCode(entry->GetTypeObject()))
  {
    return false;
  }
  const CodeIdentifier category = GetCodeIdentifierFromCodedEntry(entry->GetCategoryObject());
  const CodeIdentifier type = GetCodeIdentifierFromCodedEntry(entry->GetTypeObject());
  const bool hasModifier = hasCode(entry->GetTypeModifierObject());
  const CodeIdentifier modifier = GetCodeIdentifierFromCodedEntry(entry->GetTypeModifierObject());

  // A terminology matches on category, type and, if the entry has one, the type modifier. The
  // region plays no part here, as regions are held in separate contexts.
  auto terminologyHolds = [&](const std::string& name) {
    const Item* typeItem = this->Internal->type(name, category, type);
    return typeItem && (!hasModifier || findItem(typeItem->Children, modifier));
  };
  // Colour nodes: the first entry with the same codes.
  std::vector<vtkKSDLColorNode*> colorNodes;
  vtkKSDLScene* scene = this->GetKSDLScene();
  for (const std::string& id : this->GetCompatibleColorNodeIDs())
  {
    // The scene is not null when this line runs, since the ID list is empty without one.
    colorNodes.push_back(vtkKSDLColorNode::SafeDownCast(scene->GetNodeByID(id.c_str())));
  }
  // Unlike the terminology test, all five codes must agree, and an unset code agrees only with an
  // unset one. An entry without a modifier therefore does not match a colour that has one.
  auto colorIndexIn = [&](vtkKSDLColorNode* node) {
    for (int i = 0; i < node->GetNumberOfColors(); ++i)
    {
      if (sameCodedEntry(node->GetTerminologyCategory(i), entry->GetCategoryObject()) &&
          sameCodedEntry(node->GetTerminologyType(i), entry->GetTypeObject()) &&
          sameCodedEntry(node->GetTerminologyTypeModifier(i), entry->GetTypeModifierObject()) &&
          sameCodedEntry(node->GetTerminologyRegion(i), entry->GetRegionObject()) &&
          sameCodedEntry(node->GetTerminologyRegionModifier(i), entry->GetRegionModifierObject()))
      {
        return i;
      }
    }
    return -1;
  };
  auto foundTerminology = [&](const std::string& name) {
    foundName = name;
    foundColorNodeID.clear();
    // The index -1 with an empty node ID tells the caller that the match is a terminology and not
    // a colour node.
    foundColorIndex = -1;
    return true;
  };
  auto foundColor = [&](vtkKSDLColorNode* node, int index) {
    foundName = node->GetName() ? node->GetName() : "";
    foundColorNodeID = node->GetID();
    foundColorIndex = index;
    return true;
  };

  // The preferred names are tried strictly in order, each first as a terminology and then as a
  // colour node name. With the names "A" and "B", a match in a colour node called "A" wins over a
  // terminology "B".
  for (const std::string& name : preferredNames)
  {
    if (terminologyHolds(name))
    {
      return foundTerminology(name);
    }
    for (vtkKSDLColorNode* node : colorNodes)
    {
      // Several nodes may bear the same name, so the loop goes on to the next one when this node
      // has no matching colour.
      if (node->GetName() && name == node->GetName())
      {
        const int index = colorIndexIn(node);
        if (index >= 0)
        {
          return foundColor(node, index);
        }
      }
    }
  }
  // Only when no preferred name fits are all loaded terminologies tried, in load order, and after
  // them all compatible colour nodes. Here terminologies come before colour nodes as a whole.
  for (const Context& context : this->Internal->Terminologies)
  {
    if (terminologyHolds(context.Name))
    {
      return foundTerminology(context.Name);
    }
  }
  for (vtkKSDLColorNode* node : colorNodes)
  {
    const int index = colorIndexIn(node);
    if (index >= 0)
    {
      return foundColor(node, index);
    }
  }
  return false;
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::UpdateEntryFromLoadedTerminologies(vtkTarnelTerminologyEntry* entry,
  const std::vector<std::string>& preferredTerminologyNames,
  const std::vector<std::string>& preferredRegionContextNames)
{
  if (!entry || !hasCode(entry->GetCategoryObject()) || !hasCode(entry->GetTypeObject()))
  {
    return false;
  }
  // The codes are copied before anything is written, so the lookups below do not depend on the
  // entry objects that this method then overwrites.
  const CodeIdentifier category = GetCodeIdentifierFromCodedEntry(entry->GetCategoryObject());
  const CodeIdentifier type = GetCodeIdentifierFromCodedEntry(entry->GetTypeObject());
  const CodeIdentifier region = GetCodeIdentifierFromCodedEntry(entry->GetRegionObject());

  // The terminology: the entry's own, the preferred ones, any loaded one.
  std::vector<std::string> candidates;
  // The entry's own context name may be empty or belong to a context that is not loaded; the
  // lookup then finds nothing and the next candidate is tried. Repeated names in the list cost
  // only a repeated lookup.
  candidates.push_back(entry->GetTerminologyContextName());
  candidates.insert(candidates.end(), preferredTerminologyNames.begin(), preferredTerminologyNames.end());
  for (const Context& context : this->Internal->Terminologies)
  {
    candidates.push_back(context.Name);
  }
  const Item* typeItem = nullptr;
  std::string terminologyName;
  for (const std::string& name : candidates)
  {
    typeItem = this->Internal->type(name, category, type);
    if (typeItem)
    {
      terminologyName = name;
      break;
    }
  }
  // Nothing has been written yet, so an entry that no loaded terminology knows is left exactly as
  // it was.
  if (!typeItem)
  {
    return false;
  }
  // Cannot be null: the type was found by way of this same category in this same terminology.
  const Item* categoryItem = this->Internal->category(terminologyName, category);
  entry->SetTerminologyContextName(terminologyName);
  copyToCategory(*categoryItem, entry->GetCategoryObject());
  copyToType(*typeItem, entry->GetTypeObject());
  if (hasCode(entry->GetTypeModifierObject()))
  {
    const Item* modifierItem =
      findItem(typeItem->Children, GetCodeIdentifierFromCodedEntry(entry->GetTypeModifierObject()));
    // A modifier that the chosen terminology does not have keeps its present values. It neither
    // fails the update nor makes another terminology be tried.
    if (modifierItem)
    {
      copyToType(*modifierItem, entry->GetTypeModifierObject());
    }
  }

  // An entry without a region is complete at this point, and its region context name is left as it
  // is.
  if (!hasCode(entry->GetRegionObject()))
  {
    return true;
  }
  std::vector<std::string> regionCandidates;
  regionCandidates.push_back(entry->GetRegionContextName());
  regionCandidates.insert(regionCandidates.end(), preferredRegionContextNames.begin(),
    preferredRegionContextNames.end());
  for (const Context& context : this->Internal->RegionContexts)
  {
    regionCandidates.push_back(context.Name);
  }
  for (const std::string& name : regionCandidates)
  {
    const Item* regionItem = this->Internal->region(name, region);
    if (!regionItem)
    {
      // If no candidate holds the region, the loop ends with the region part unchanged, and the
      // method still returns true, as the result reflects only the category and type.
      continue;
    }
    entry->SetRegionContextName(name);
    copyToType(*regionItem, entry->GetRegionObject());
    if (hasCode(entry->GetRegionModifierObject()))
    {
      const Item* modifierItem =
        findItem(regionItem->Children, GetCodeIdentifierFromCodedEntry(entry->GetRegionModifierObject()));
      if (modifierItem)
      {
        copyToType(*modifierItem, entry->GetRegionModifierObject());
      }
    }
    // The first context that holds the region settles it, even if the region modifier is missing
    // there.
    break;
  }
  return true;
}

//----------------------------------------------------------------------------
std::string vtkTarnelTerminologiesModuleLogic::LoadTerminologyFromText(const std::string& text,
  const std::string& origin)
{
  Context context;
  std::string error;
  // The keys describe the nesting: the list SegmentationCodes/Category, the types in "Type" and
  // their modifiers in "Modifier". On failure the loaded contexts are left as they were.
  if (!readContext(text, TerminologyNameKey, "SegmentationCodes", "Category", "Type", "Modifier", context, error))
  {
    vtkErrorMacro("LoadTerminologyFromFile: Failed to load terminology from " << origin << ": " << error);
    return std::string();
  }
  // Copied before the move below, after which context.Name can no longer be relied on.
  const std::string name = context.Name;
  vtkInternal::keep(this->Internal->Terminologies, std::move(context));
  this->Modified();
  return name;
}

//----------------------------------------------------------------------------
std::string vtkTarnelTerminologiesModuleLogic::LoadRegionContextFromText(const std::string& text,
  const std::string& origin)
{
  Context context;
  std::string error;
  // Regions have one level less than terminologies: the null key makes reading stop after the
  // modifiers.
  if (!readContext(text, RegionNameKey, "AnatomicCodes", "AnatomicRegion", "Modifier", nullptr, context, error))
  {
    vtkErrorMacro("LoadRegionContextFromFile: Failed to load region context from " << origin << ": " << error);
    return std::string();
  }
  const std::string name = context.Name;
  vtkInternal::keep(this->Internal->RegionContexts, std::move(context));
  this->Modified();
  return name;
}

//----------------------------------------------------------------------------
std::string vtkTarnelTerminologiesModuleLogic::LoadTerminologyFromFile(const std::string& filePath)
{
  std::string text;
  if (!readFile(filePath, text))
  {
    vtkErrorMacro("LoadTerminologyFromFile: Failed to read terminology file " << filePath);
    return std::string();
  }
  // The path is passed on as the origin, which serves only to name the source in error messages.
  return this->LoadTerminologyFromText(text, filePath);
}

//----------------------------------------------------------------------------
std::string vtkTarnelTerminologiesModuleLogic::LoadRegionContextFromFile(const std::string& filePath)
{
  std::string text;
  if (!readFile(filePath, text))
  {
    vtkErrorMacro("LoadRegionContextFromFile: Failed to read region context file " << filePath);
    return std::string();
  }
  return this->LoadRegionContextFromText(text, filePath);
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::LoadContextFromFile(const std::string& filePath)
{
  std::string text;
  if (!readFile(filePath, text))
  {
    vtkErrorMacro("LoadContextFromFile: Failed to read context file " << filePath);
    return false;
  }
  Json::Value root;
  std::string error;
  // Parsed here only to find out the kind of the file; the text is then handed on and parsed again
  // by the loader for that kind.
  if (!parseJson(text, root, error))
  {
    vtkErrorMacro("LoadContextFromFile: " << filePath << " is not a JSON object " << error);
    return false;
  }
  // The region key is tested first, so a file with both names is loaded as a region context.
  if (root.isMember(RegionNameKey))
  {
    // The loaders return the context's name, which is never empty on success, so an empty string
    // means failure.
    return !this->LoadRegionContextFromText(text, filePath).empty();
  }
  if (root.isMember(TerminologyNameKey))
  {
    return !this->LoadTerminologyFromText(text, filePath).empty();
  }
  vtkErrorMacro("LoadContextFromFile: " << filePath << " is neither a terminology nor a region context");
  return false;
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologiesModuleLogic::SetUserContextsPath(const std::string& path)
{
  // Setting the same path again does nothing, so it does not pick up files that were added or
  // changed since.
  if (path == this->Internal->UserContextsPath)
  {
    return;
  }
  this->Internal->UserContextsPath = path;
  vtksys::Directory directory;
  // An empty path or a folder that cannot be listed loads nothing but is still remembered.
  // Contexts loaded from an earlier path stay loaded.
  if (!path.empty() && directory.Load(path))
  {
    std::vector<std::string> files;
    for (unsigned long i = 0; i < directory.GetNumberOfFiles(); ++i)
    {
      const std::string name = directory.GetFile(i);
      const std::string filePath = path + "/" + name;
      // The ending is compared without case, so "List.JSON" is taken, while the length test skips
      // a file called just ".json". The folder itself is read, not its subfolders.
      if (name.size() > 5 && lower(name.substr(name.size() - 5)) == ".json" &&
          !vtksys::SystemTools::FileIsDirectory(filePath))
      {
        files.push_back(filePath);
      }
    }
    // The order of a directory listing is not fixed. Sorting makes the result repeatable: if
    // "a.json" and "b.json" define the same context name, the one from "b.json" is kept.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
    {
      // The result is not used, so one unreadable file does not stop the ones after it; the
      // failure is reported by the loader.
      this->LoadContextFromFile(file);
    }
  }
  this->Modified();
}

//----------------------------------------------------------------------------
const std::string& vtkTarnelTerminologiesModuleLogic::GetUserContextsPath() const
{
  return this->Internal->UserContextsPath;
}

//----------------------------------------------------------------------------
std::string vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(vtkTarnelTerminologyEntry* entry)
{
  if (!entry)
  {
    return std::string();
  }
  // The order of the parts is a stored format that DeserializeTerminologyEntry reads by position,
  // so the two methods must be changed together. Unset parts are still written with their
  // separators, to keep the count at seven.
  std::string text = vtkKSDLNode::EncodeListItem(entry->GetTerminologyContextName());
  text += Separator + entry->GetCategoryObject()->ToString();
  text += Separator + entry->GetTypeObject()->ToString();
  text += Separator + entry->GetTypeModifierObject()->ToString();
  text += Separator + vtkKSDLNode::EncodeListItem(entry->GetRegionContextName());
  text += Separator + entry->GetRegionObject()->ToString();
  text += Separator + entry->GetRegionModifierObject()->ToString();
  return text;
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(const std::string& text,
  vtkTarnelTerminologyEntry* entry)
{
  if (!entry)
  {
    return false;
  }
  // Reset before the text is looked at, so a failed read leaves an empty entry and not the
  // previous content.
  entry->Initialize();
  const std::vector<std::string> parts = split(text);
  // An empty text splits into one part and is refused here, which is how a node without the
  // attribute ends up as false in GetTerminologyEntry.
  if (parts.size() != NumberOfParts)
  {
    return false;
  }
  vtkCodedEntry* coded[] = { entry->GetCategoryObject(), entry->GetTypeObject(), entry->GetTypeModifierObject(),
    entry->GetRegionObject(), entry->GetRegionModifierObject() };
  // Positions of the coded parts, in the order of the objects above. Parts 0 and 4 are missing
  // because they hold the two context names, which are decoded separately below.
  const size_t codedParts[] = { 1, 2, 3, 5, 6 };
  for (int i = 0; i < 5; ++i)
  {
    if (!coded[i]->FromString(parts[codedParts[i]]))
    {
      // The objects before the faulty one have been filled by now, so the entry is reset again to
      // avoid a half-read result.
      entry->Initialize();
      return false;
    }
  }
  // The names are set only after all five codes have been read, so there is no failure left that
  // could follow them.
  entry->SetTerminologyContextName(vtkKSDLNode::DecodeListItem(parts[0]));
  entry->SetRegionContextName(vtkKSDLNode::DecodeListItem(parts[4]));
  return true;
}

//----------------------------------------------------------------------------
std::string vtkTarnelTerminologiesModuleLogic::GetInfoStringFromTerminologyEntry(vtkTarnelTerminologyEntry* entry)
{
  if (!entry)
  {
    return std::string();
  }
  std::vector<std::string> lines;
  // Empty names and unset codes add no line, so the text shows only what the entry holds.
  auto addName = [&lines](const char* label, const std::string& name) {
    if (!name.empty())
    {
      lines.push_back(std::string(label) + ": " + name);
    }
  };
  auto addCode = [&lines](const char* label, vtkCodedEntry* code) {
    if (!hasCode(code))
    {
      return;
    }
    // Gives a line such as "Type: Liver (X:12)", with the meaning first and then scheme and value.
    // An absent meaning is shown as nothing, leaving the code in brackets.
    lines.push_back(std::string(label) + ": " + (code->GetCodeMeaning() ? code->GetCodeMeaning() : "") + " (" +
                    code->GetCodingSchemeDesignator() + ":" + code->GetCodeValue() + ")");
  };
  addName("Terminology", entry->GetTerminologyContextName());
  addCode("Category", entry->GetCategoryObject());
  addCode("Type", entry->GetTypeObject());
  addCode("Modifier", entry->GetTypeModifierObject());
  // The region context is named only when there is a region, since an entry can carry the context
  // name without one.
  if (hasCode(entry->GetRegionObject()))
  {
    addName("Region context", entry->GetRegionContextName());
  }
  addCode("Region", entry->GetRegionObject());
  addCode("Region modifier", entry->GetRegionModifierObject());
  std::string text;
  for (const std::string& line : lines)
  {
    // The line break goes before each line except the first, so the text does not end with one.
    text += (text.empty() ? "" : "\n") + line;
  }
  return text;
}

//----------------------------------------------------------------------------
std::string vtkTarnelTerminologiesModuleLogic::GetTerminologyEntryAsString(vtkKSDLNode* node)
{
  return attributeText(node, GetTerminologyEntryAttributeName());
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologiesModuleLogic::SetTerminologyEntryAsString(vtkKSDLNode* node, const std::string& text)
{
  // Empty text removes the attribute from the node, and a null node is ignored.
  setAttributeText(node, GetTerminologyEntryAttributeName(), text);
}

//----------------------------------------------------------------------------
std::string vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntryAsString(vtkKSDLNode* node)
{
  // The default entry has an attribute of its own, so reading or changing it leaves the node's
  // current entry alone.
  return attributeText(node, GetDefaultTerminologyEntryAttributeName());
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologiesModuleLogic::SetDefaultTerminologyEntryAsString(vtkKSDLNode* node, const std::string& text)
{
  setAttributeText(node, GetDefaultTerminologyEntryAttributeName(), text);
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::GetTerminologyEntry(vtkKSDLNode* node, vtkTarnelTerminologyEntry* entry)
{
  // False covers a null node, a missing attribute and malformed text alike; in each case a given
  // entry is left reset, not unchanged.
  return DeserializeTerminologyEntry(GetTerminologyEntryAsString(node), entry);
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntry(vtkKSDLNode* node, vtkTarnelTerminologyEntry* entry)
{
  return DeserializeTerminologyEntry(GetDefaultTerminologyEntryAsString(node), entry);
}
