/*
 * Moves a shader property between a vtkKSDLShaderPropertyNode and a JSON file. Reading takes the
 * file's text, parses it, picks out the "shaderProperty" object and hands that to the node class
 * as text again. Writing goes the other way and puts the property's JSON into an outer object with
 * a schema name. Both directions return 1 on success, and on failure return 0 after adding one
 * message that names the file.
 */
#include "vtkKSDLShaderPropertyStorageNode.h"

#include "vtkKSDLShaderPropertyNode.h"
#include "vtkKSDLVolumeRenderingFiles.h"

#include <tarnelFileReplacement.h>

#include <vtkKSDLMessageCollection.h>

#include <vtkObjectFactory.h>
#include <vtkShaderProperty.h>
#include <vtkStringArray.h>
#include <vtk_jsoncpp.h>

#include <tarnelJsonValue.h>

#include <memory>

vtkKSDLNodeNewMacro(vtkKSDLShaderPropertyStorageNode);

namespace
{
const char* const SchemaName = "tarnel-shader-property-v1";
}

//----------------------------------------------------------------------------
vtkKSDLShaderPropertyStorageNode::vtkKSDLShaderPropertyStorageNode()
{
  this->UseCompression = 0;
}

//----------------------------------------------------------------------------
vtkKSDLShaderPropertyStorageNode::~vtkKSDLShaderPropertyStorageNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLShaderPropertyStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLShaderPropertyNode");
}

//----------------------------------------------------------------------------
void vtkKSDLShaderPropertyStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("Shader Property (.sp)");
}

//----------------------------------------------------------------------------
void vtkKSDLShaderPropertyStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("Shader Property (.sp)");
}

//----------------------------------------------------------------------------
int vtkKSDLShaderPropertyStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLShaderPropertyNode* node = vtkKSDLShaderPropertyNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  if (!node || !node->GetShaderProperty())
  {
    this->UserMessages->AddError("No shader property to read " + fullName + " into.");
    return 0;
  }
  std::string text;
  // The reason for a failure travels in this string, and empty means success. Each later step
  // fills it instead of returning, so that a single place below reports the error.
  std::string problem = vtkKSDLVolumeRenderingFiles::ReadWhole(fullName, MaximumFileSize, text);
  if (problem.empty())
  {
    Json::Value root;
    std::string parseProblem;
    // isObject has to be tested before a member is looked up, because jsoncpp does not allow a
    // lookup by name in a number, a string or an array.
    if (!tarnel::ReadJson(text, root, parseProblem) || !root.isObject())
    {
      // A file holding just [1, 2] parses well but ends here, since its root is an array.
      problem = "not a JSON object";
    }
    else if (!root["shaderProperty"].isObject())
    {
      // A missing member comes back from jsoncpp as a null value, so absence and a wrong type are
      // both caught here.
      problem = "it holds no \"shaderProperty\" object";
    }
    else
    {
      Json::StreamWriterBuilder writer;
      vtkShaderProperty* property = node->GetShaderProperty();
      int wasModifying = node->StartModify();
      // The node class takes text, so the inner object is written out again. It reports a bad
      // property through the same string.
      vtkKSDLShaderPropertyNode::ShaderPropertyFromJson(Json::writeString(writer, root["shaderProperty"]), property,
        problem);
      node->EndModify(wasModifying);
    }
  }
  if (!problem.empty())
  {
    this->UserMessages->AddError("Cannot read shader property file " + fullName + ": " + problem + ".");
    return 0;
  }
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLShaderPropertyStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLShaderPropertyNode* node = vtkKSDLShaderPropertyNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  if (!node || !node->GetShaderProperty())
  {
    this->UserMessages->AddError("No shader property to write into " + fullName + ".");
    return 0;
  }
  const std::string propertyText = vtkKSDLShaderPropertyNode::ShaderPropertyToJson(node->GetShaderProperty());
  Json::Value property;
  std::string problem;
  // The text is parsed again so that the property is nested as an object; stored as it is, it
  // would become one long quoted string.
  if (!tarnel::ReadJson(propertyText, property, problem))
  {
    this->UserMessages->AddError("Cannot write shader property file " + fullName + ": " + problem);
    return 0;
  }
  Json::Value root(Json::objectValue);
  root["@schema"] = SchemaName;
  root["shaderProperty"] = property;
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "  ";
  // jsoncpp ends its output without a line break, so one is added.
  if (!tarnel::WriteFileReplacing(fullName, Json::writeString(writer, root) + "\n", &problem))
  {
    this->UserMessages->AddError("Cannot write shader property file " + fullName + ": " + problem);
    return 0;
  }
  return 1;
}
