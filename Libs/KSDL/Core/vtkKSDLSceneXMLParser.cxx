/*
 * Turns a text into a root element and a flat list of its direct children, through callbacks from
 * the XML parser. ParseText resets the state and runs the parse, during which StartElement and
 * EndElement track the depth and the first two levels are stored. The depth limit is judged once
 * the parse returns, from the deepest level seen. On failure the stored elements are dropped and
 * ErrorMessage holds the reason. CheckNesting takes the same path with a parser of its own that
 * stores nothing.
 */
#include "vtkKSDLSceneXMLParser.h"

#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <limits>

vtkStandardNewMacro(vtkKSDLSceneXMLParser);

//----------------------------------------------------------------------------
vtkKSDLSceneXMLParser::vtkKSDLSceneXMLParser() = default;

//----------------------------------------------------------------------------
vtkKSDLSceneXMLParser::~vtkKSDLSceneXMLParser() = default;

//----------------------------------------------------------------------------
void vtkKSDLSceneXMLParser::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "MaximumDepth: " << this->MaximumDepth << "\n";
  os << indent << "Children: " << this->Children.size() << "\n";
  os << indent << "ErrorMessage: " << this->ErrorMessage << "\n";
}

//----------------------------------------------------------------------------
bool vtkKSDLSceneXMLParser::ParseText(const std::string& text)
{
  this->ErrorMessage.clear();
  this->Root = Element();
  this->Children.clear();
  // A failed parse can stop with elements still open, so the count must restart at 0 when the
  // parser is used again.
  this->Depth = 0;
  this->DeepestDepth = 0;
  if (text.empty())
  {
    this->ErrorMessage = "the document is empty";
    return false;
  }
  // Keeps the length within int range, so the cast to unsigned int below loses nothing.
  if (text.size() >= static_cast<size_t>(std::numeric_limits<int>::max()))
  {
    this->ErrorMessage = "the document is too large";
    return false;
  }
  // One block: the XML parser rescans an unfinished token each time more
  // text arrives, which makes small blocks quadratic in a token's length.
  const int parsed = this->Parse(text.data(), static_cast<unsigned int>(text.size()));
  // Tested before the parse result, so text both too deep and malformed reports its depth. With a
  // limit of 2, a grandchild of the root reaches 3 and is refused.
  if (this->DeepestDepth > this->MaximumDepth)
  {
    this->ErrorMessage = "elements are nested more than " + std::to_string(this->MaximumDepth) + " deep";
    this->Root = Element();
    this->Children.clear();
    return false;
  }
  if (!parsed)
  {
    if (this->ErrorMessage.empty())
    {
      this->ErrorMessage = "the document is not well-formed XML";
    }
    this->Root = Element();
    this->Children.clear();
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLSceneXMLParser::CheckNesting(const std::string& text, int maximumDepth, std::string& why)
{
  vtkNew<vtkKSDLSceneXMLParser> parser;
  parser->KeepElements = false;
  parser->SetMaximumDepth(maximumDepth);
  if (!parser->ParseText(text))
  {
    why = parser->GetErrorMessage();
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLSceneXMLParser::StartElement(const char* name, const char** atts)
{
  ++this->Depth;
  if (this->Depth > this->DeepestDepth)
  {
    this->DeepestDepth = this->Depth;
  }
  // Depth is already counted here, so elements that are not kept still count towards the limit.
  if (!this->KeepElements || this->Depth > 2)
  {
    return;
  }
  Element element;
  element.Name = name ? name : "";
  // Names and values alternate up to a null: "id", "a", null gives one pair.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    element.Attributes.emplace_back(a[0], a[1]);
  }
  if (this->Depth == 1)
  {
    this->Root = std::move(element);
  }
  else
  {
    this->Children.push_back(std::move(element));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSceneXMLParser::EndElement(const char*)
{
  --this->Depth;
}

//----------------------------------------------------------------------------
void vtkKSDLSceneXMLParser::ReportXmlParseError()
{
  // Kept for the caller instead of printed.
  this->ErrorMessage = "the document is not well-formed XML";
  this->Superclass::ReportXmlParseError();
}
