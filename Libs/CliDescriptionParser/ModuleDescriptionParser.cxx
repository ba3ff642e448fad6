/*
 * Turns module XML into a description with expat callbacks that share one ParserState. The start
 * handler pushes each element and opens a group, parameter or constraints block according to
 * nesting depth; the text handler collects characters; the end handler stores the text and pops
 * the element. Depth 1 is the root, 2 a header text or "parameters", 3 a parameter or a group
 * text, 4 a parameter's field and 5 a constraint. Groups and parameters are built in the state and
 * copied to their parent at their closing tag. Elements that match no case are skipped without an
 * error.
 */
#include "ModuleDescriptionParser.h"

#include "ModuleDescription.h"

#include <expat.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace
{
// Strips blanks at both ends and keeps inner ones: for "  a b " first is 2 and last is 4, so
// substr(2, 3) gives "a b".
std::string trimmed(const std::string& text)
{
  const char* blanks = " \t\r\n";
  const std::string::size_type first = text.find_first_not_of(blanks);
  // All-blank or empty text has to leave here, since substr() throws when it starts at npos.
  if (first == std::string::npos)
  {
    return std::string();
  }
  const std::string::size_type last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Splits at commas and drops empty items. With stripDashes, "--foo, -b,," gives "foo" and "b";
// dashes inside a word stay.
std::vector<std::string> commaList(const std::string& text, bool stripDashes)
{
  std::vector<std::string> items;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ','))
  {
    // Trimming comes before the dash search, otherwise the blank in " -b" would hide the leading
    // dash.
    item = trimmed(item);
    if (stripDashes)
    {
      const std::string::size_type first = item.find_first_not_of('-');
      item = first == std::string::npos ? std::string() : item.substr(first);
    }
    if (!item.empty())
    {
      items.push_back(item);
    }
  }
  return items;
}

// Only these four spellings count as true; anything else, including an absent attribute read as
// empty text, is false.
bool isTrue(const std::string& text)
{
  const std::string value = trimmed(text);
  return value == "true" || value == "True" || value == "TRUE" || value == "1";
}

// Working state of one parse, passed to each handler as user data. Elements and Attributes are
// parallel stacks that are pushed and popped together, so their last entries describe the
// innermost open element.
struct ParserState
{
  ModuleDescription* Description = nullptr;
  std::vector<std::string> Elements;
  std::vector<std::vector<std::pair<std::string, std::string>>> Attributes;
  std::string Text;
  bool InGroup = false;
  ModuleParameterGroup Group;
  bool InParameter = false;
  ModuleParameter Parameter;
  bool InConstraints = false;
  std::string Error;
  XML_Parser Parser = nullptr;

  // Reads from the innermost open element and gives empty text when the attribute is absent. The
  // stack must not be empty, so handlers call it after the push and before the pop.
  std::string attribute(const std::string& name) const
  {
    for (const auto& entry : this->Attributes.back())
    {
      if (entry.first == name)
      {
        return entry.second;
      }
    }
    return std::string();
  }

  // Separates an absent attribute from one that is present but empty, which attribute() cannot do.
  bool hasAttribute(const std::string& name) const
  {
    for (const auto& entry : this->Attributes.back())
    {
      if (entry.first == name)
      {
        return true;
      }
    }
    return false;
  }

  void fail(const std::string& message)
  {
    // The first message is kept, because expat may still deliver some callbacks after a stop and a
    // later failure would hide the cause.
    if (this->Error.empty())
    {
      std::ostringstream stream;
      stream << message << " (line " << XML_GetCurrentLineNumber(this->Parser) << ")";
      this->Error = stream.str();
    }
    // XML_FALSE makes the stop final, so XML_Parse() returns an error status and the parse cannot
    // be resumed.
    XML_StopParser(this->Parser, XML_FALSE);
  }
};

void startParameter(ParserState& state, const std::string& tag)
{
  state.InParameter = true;
  // Starting from a fresh object keeps fields of the previous parameter from leaking into this
  // one.
  state.Parameter = ModuleParameter();
  state.Parameter.SetTag(tag);
  state.Parameter.SetMultiple(isTrue(state.attribute("multiple")));
  state.Parameter.SetHidden(isTrue(state.attribute("hidden")));
  state.Parameter.SetAdvanced(isTrue(state.attribute("advanced")));
  // The attribute's own wording is kept beside the parsed flag, since isTrue() reduces it to yes
  // or no.
  state.Parameter.SetMultipleText(state.attribute("multiple"));
  state.Parameter.SetHiddenText(state.attribute("hidden"));
  state.Parameter.SetAdvancedText(state.attribute("advanced"));
  state.Parameter.SetAggregate(state.attribute("aggregate"));
  state.Parameter.SetType(state.attribute("type"));
  state.Parameter.SetReference(state.attribute("reference"));
  state.Parameter.SetCoordinateSystem(state.attribute("coordinateSystem"));
  state.Parameter.SetFileExtensions(commaList(state.attribute("fileExtensions"), false));
}

void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
  ParserState& state = *static_cast<ParserState*>(userData);
  const std::string tag(name);
  std::vector<std::pair<std::string, std::string>> attributeList;
  // Expat passes names and values alternately and ends the array with a null pointer, hence the
  // step of two.
  for (int i = 0; attributes[i]; i += 2)
  {
    attributeList.emplace_back(attributes[i], attributes[i + 1]);
  }
  // The push comes before any check or early return, so that each end callback finds an entry to
  // pop.
  state.Elements.push_back(tag);
  state.Attributes.push_back(attributeList);
  // Text gathered before a child element is dropped here, so an element that has children keeps
  // only what follows the last of them.
  state.Text.clear();

  const std::size_t depth = state.Elements.size();
  if (depth == 1)
  {
    if (tag != "executable")
    {
      state.fail("The root element is \"" + tag + "\", not \"executable\"");
    }
    return;
  }
  if (depth == 2 && tag == "parameters")
  {
    state.InGroup = true;
    state.Group = ModuleParameterGroup();
    state.Group.SetAdvanced(isTrue(state.attribute("advanced")));
    state.Group.SetAdvancedText(state.attribute("advanced"));
    return;
  }
  // Inside a group any tag other than these two opens a parameter, and the tag itself becomes its
  // kind; there is no list of known tags.
  if (depth == 3 && state.InGroup && tag != "label" && tag != "description")
  {
    startParameter(state, tag);
    return;
  }
  if (depth == 4 && state.InParameter && tag == "constraints")
  {
    state.InConstraints = true;
    state.Parameter.SetHasConstraints(true);
  }
}

void XMLCALL endElement(void* userData, const XML_Char* name)
{
  ParserState& state = *static_cast<ParserState*>(userData);
  const std::string tag(name);
  // The closing element is still on the stack, so this is the same depth its start handler saw,
  // and attribute() still reads its attributes.
  const std::size_t depth = state.Elements.size();
  const std::string raw = state.Text;
  const std::string text = trimmed(raw);
  ModuleDescription& description = *state.Description;

  if (depth == 2)
  {
    if (tag == "parameters")
    {
      // The group is copied in at its closing tag, once its parameters are complete.
      description.AddParameterGroup(state.Group);
      state.InGroup = false;
    }
    else if (tag == "category")
      description.SetCategory(text);
    else if (tag == "index")
      description.SetIndex(text);
    else if (tag == "title")
      description.SetTitle(text);
    else if (tag == "description")
      description.SetDescription(text);
    else if (tag == "version")
      description.SetVersion(text);
    else if (tag == "documentation-url")
      description.SetDocumentationURL(text);
    else if (tag == "license")
      description.SetLicense(text);
    else if (tag == "contributor")
      description.SetContributor(text);
    else if (tag == "acknowledgements")
      description.SetAcknowledgements(text);
  }
  else if (depth == 3 && state.InGroup)
  {
    if (tag == "label" && !state.InParameter)
    {
      state.Group.SetLabel(text);
    }
    else if (tag == "description" && !state.InParameter)
    {
      state.Group.SetDescription(text);
      state.Group.SetHasDescription(true);
    }
    else if (state.InParameter)
    {
      // A parameter without a name element is named by its long flag.
      if (state.Parameter.GetName().empty())
      {
        state.Parameter.SetName(state.Parameter.GetLongFlag());
      }
      // Checked at the closing tag because the name and long flag may come in either order among
      // the children.
      if (state.Parameter.GetName().empty())
      {
        state.fail("A \"" + tag + "\" parameter has no name");
      }
      else
      {
        state.Group.AddParameter(state.Parameter);
      }
      state.InParameter = false;
    }
  }
  else if (depth == 4 && state.InParameter)
  {
    ModuleParameter& parameter = state.Parameter;
    if (tag == "name")
      parameter.SetName(text);
    else if (tag == "label")
      parameter.SetLabel(text);
    else if (tag == "description")
      parameter.SetDescription(text);
    else if (tag == "flag")
    {
      parameter.SetFlag(text);
      // The aliases come from attributes of the flag element, not from its text, and are stored
      // without leading dashes.
      parameter.SetFlagAliases(commaList(state.attribute("alias"), true));
      parameter.SetDeprecatedFlagAliases(commaList(state.attribute("deprecatedalias"), true));
    }
    else if (tag == "longflag")
    {
      parameter.SetLongFlag(text);
      parameter.SetLongFlagAliases(commaList(state.attribute("alias"), true));
      parameter.SetDeprecatedLongFlagAliases(commaList(state.attribute("deprecatedalias"), true));
    }
    else if (tag == "index")
      parameter.SetIndex(text);
    else if (tag == "channel")
      parameter.SetChannel(text);
    else if (tag == "default")
      parameter.SetDefault(text);
    else if (tag == "element")
      parameter.AddElement(text);
    else if (tag == "constraints")
      state.InConstraints = false;
    else if (tag == "reference")
      parameter.AddReferenceRole(state.attribute("role"),
        state.hasAttribute("parameter") ? state.attribute("parameter") : text);
  }
  else if (depth == 5 && state.InConstraints)
  {
    if (tag == "minimum")
      state.Parameter.SetMinimum(text);
    else if (tag == "maximum")
      state.Parameter.SetMaximum(text);
    else if (tag == "step")
      state.Parameter.SetStep(text);
  }

  // Popped last, since the branches above still read the attributes of this element.
  state.Elements.pop_back();
  state.Attributes.pop_back();
  state.Text.clear();
}

void XMLCALL characterData(void* userData, const XML_Char* text, int length)
{
  ParserState& state = *static_cast<ParserState*>(userData);
  // Expat may split one run of text over several calls and does not null-terminate it, so pieces
  // are appended by length.
  state.Text.append(text, static_cast<std::size_t>(length));
}
} // namespace

int ModuleDescriptionParser::Parse(const std::string& xml, ModuleDescription& description)
{
  this->ErrorMessage.clear();
  ParserState state;
  state.Description = &description;
  // The encoding given here overrides one declared in the document.
  XML_Parser parser = XML_ParserCreate("UTF-8");
  if (!parser)
  {
    this->ErrorMessage = "ModuleDescriptionParser::Parse: cannot create the XML parser";
    return 1;
  }
  state.Parser = parser;
  // The handlers get a pointer to this local state, which stays valid because they run only inside
  // XML_Parse() below.
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, startElement, endElement);
  XML_SetCharacterDataHandler(parser, characterData);

  // Some tools print text after the closing tag; only the document counts.
  std::string document = xml;
  const std::string::size_type end = document.rfind("</executable>");
  if (end != std::string::npos)
  {
    document.resize(end + std::strlen("</executable>"));
  }

  // The whole document goes in as one final chunk, so an element left open is reported as an
  // error.
  const XML_Status status = XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE);
  // Tested before the status, because a stop by fail() also gives an error status, and expat's
  // text for it would only say that parsing was aborted.
  if (!state.Error.empty())
  {
    this->ErrorMessage = "ModuleDescriptionParser::Parse: " + state.Error;
  }
  else if (status != XML_STATUS_OK)
  {
    std::ostringstream stream;
    stream << "ModuleDescriptionParser::Parse: " << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
           << XML_GetCurrentLineNumber(parser);
    this->ErrorMessage = stream.str();
  }
  // Freed only after the error code and position have been read from it.
  XML_ParserFree(parser);
  return this->ErrorMessage.empty() ? 0 : 1;
}
