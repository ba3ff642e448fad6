#ifndef vtkKSDLSceneXMLParser_h
#define vtkKSDLSceneXMLParser_h

#include "KSDLCoreExport.h"

#include <vtkXMLParser.h>

#include <string>
#include <utility>
#include <vector>

/// \brief Parses the XML of a scene file: the root element and the node
/// elements below it, with their attributes.
///
/// The text is handed to the XML parser in one block, so that long
/// attribute values (a segmentation or a table kept in an attribute) parse
/// in linear time. Elements deeper than the node elements are not kept, and
/// a document nested deeper than GetMaximumDepth() is refused: it is not a
/// scene, and nothing is built from it.
class KSDLCORE_EXPORT vtkKSDLSceneXMLParser : public vtkXMLParser
{
public:
  static vtkKSDLSceneXMLParser* New();
  vtkTypeMacro(vtkKSDLSceneXMLParser, vtkXMLParser);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  using AttributeList = std::vector<std::pair<std::string, std::string>>;
  struct Element
  {
    std::string Name;
    AttributeList Attributes;
  };

  /// Nesting refused beyond this depth (the root element is depth 1).
  /// Default 64.
  vtkSetMacro(MaximumDepth, int);
  vtkGetMacro(MaximumDepth, int);

  /// Parses \a text. False with GetErrorMessage() set when the text is not
  /// well-formed XML, is nested too deeply or is too large to parse.
  bool ParseText(const std::string& text);

  /// Why the last ParseText failed.
  const std::string& GetErrorMessage() const { return this->ErrorMessage; }
  /// The root element and the elements directly below it, in order.
  const Element& GetRoot() const { return this->Root; }
  const std::vector<Element>& GetChildren() const { return this->Children; }

  /// Whether \a text is XML nested no deeper than \a maximumDepth (for XML
  /// kept in attributes, such as layout descriptions, before a tree of it is
  /// built). False with \a why set otherwise.
  static bool CheckNesting(const std::string& text, int maximumDepth, std::string& why);

protected:
  vtkKSDLSceneXMLParser();
  ~vtkKSDLSceneXMLParser() override;

  void StartElement(const char* name, const char** atts) override;
  void EndElement(const char* name) override;
  void ReportXmlParseError() override;

  int MaximumDepth = 64;
  int Depth = 0;
  int DeepestDepth = 0;
  bool KeepElements = true;
  std::string ErrorMessage;
  Element Root;
  std::vector<Element> Children;

private:
  vtkKSDLSceneXMLParser(const vtkKSDLSceneXMLParser&) = delete;
  void operator=(const vtkKSDLSceneXMLParser&) = delete;
};

#endif
