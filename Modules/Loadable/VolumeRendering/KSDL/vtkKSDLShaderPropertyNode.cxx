/*
 * Keeps a vtkShaderProperty inside a scene node and converts it to and from JSON text. That one
 * text form serves the scene file attribute as well as copying between nodes, so a field added to
 * the writer needs a matching reader step. Reading runs in two stages: the text is parsed and
 * checked into local values, then the property is cleared and refilled. The node observes its
 * property, so a change made directly on the property also marks the node as modified.
 */
#include "vtkKSDLShaderPropertyNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkObjectFactory.h>
#include <vtkShaderProperty.h>
#include <vtkUniforms.h>
#include <vtk_jsoncpp.h>

#include <tarnelJsonValue.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLShaderPropertyNode);

//----------------------------------------------------------------------------
vtkKSDLShaderPropertyNode::vtkKSDLShaderPropertyNode()
{
  // New gives the node its own reference, which the destructor releases with Delete. The property
  // is created once here and later refilled in place, so the observer added below stays attached
  // to the right object.
  this->ShaderProperty = vtkShaderProperty::New();
  if (this->ShaderProperty)
  {
    this->ShaderPropertyObserverTag =
      this->ShaderProperty->AddObserver(vtkCommand::ModifiedEvent, this->KSDLCallbackCommand);
  }
}

//----------------------------------------------------------------------------
vtkKSDLShaderPropertyNode::~vtkKSDLShaderPropertyNode()
{
  if (this->ShaderProperty)
  {
    // The observer goes before the reference is released: someone else may still hold the
    // property, and its later events would otherwise reach a destroyed node.
    this->ShaderProperty->RemoveObserver(this->ShaderPropertyObserverTag);
    this->ShaderProperty->Delete();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLShaderPropertyNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ShaderProperty: " << this->ShaderProperty << "\n";
}

//----------------------------------------------------------------------------
vtkShaderProperty* vtkKSDLShaderPropertyNode::GetShaderProperty() const
{
  return this->ShaderProperty;
}

//----------------------------------------------------------------------------
void vtkKSDLShaderPropertyNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  // The test for a null caller matters when ShaderProperty is null too, as the two would then
  // compare equal. StorableModified comes before Modified, so observers of the node find the
  // storable state already updated.
  if (caller && caller == this->ShaderProperty && event == vtkCommand::ModifiedEvent)
  {
    this->StorableModified();
    this->Modified();
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLShaderPropertyNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLShaderPropertyStorageNode";
}

//----------------------------------------------------------------------------
void vtkKSDLShaderPropertyNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  // The changes are grouped between StartModify and EndModify. EndModify needs the value returned
  // here, so an early return must not be added in between.
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLShaderPropertyNode* node = vtkKSDLShaderPropertyNode::SafeDownCast(anode);
  // A node of another class gives null from SafeDownCast, and copying a node onto itself is
  // skipped; in both cases only the base class part runs.
  if (node && node != this && this->ShaderProperty && node->GetShaderProperty())
  {
    // Through the text form: it carries the replacements and uniforms too.
    std::string problem;
    // The content is copied, not the pointer: both nodes keep their own property, and a later edit
    // of one does not change the other.
    ShaderPropertyFromJson(ShaderPropertyToJson(node->GetShaderProperty()), this->ShaderProperty, problem);
    this->StorableModified();
    this->Modified();
  }
  this->EndModify(wasModifying);
}

namespace
{
// The position in this array is the number stored in Replacement::Type, and the switch in
// readShaderProperty relies on it: "Fragment" is found at 1 and goes to case 1. Reordering the
// names would send replacements to the wrong shader.
const char* const ShaderTypes[] = { "Vertex", "Fragment", "Geometry" };

// Gives a list with one object per named uniform. A null collection gives an empty list, since the
// pointer is tested in the loop condition before it is used.
Json::Value UniformsToJson(vtkUniforms* uniforms)
{
  Json::Value list(Json::arrayValue);
  for (int i = 0; uniforms && i < uniforms->GetNumberOfUniforms(); ++i)
  {
    const char* name = uniforms->GetNthUniformName(i);
    if (!name)
    {
      continue;
    }
    Json::Value uniform(Json::objectValue);
    uniform["name"] = name;
    uniform["tupleType"] = vtkUniforms::TupleTypeToString(uniforms->GetUniformTupleType(name));
    const int scalarType = uniforms->GetUniformScalarType(name);
    uniform["scalarType"] = vtkUniforms::ScalarTypeToString(scalarType);
    uniform["numberOfComponents"] = uniforms->GetUniformNumberOfComponents(name);
    Json::Value values(Json::arrayValue);
    // The values must be fetched with the vector type that fits the scalar type. What is not
    // VTK_INT is fetched as float, and the reader accepts just these two types.
    if (scalarType == VTK_INT)
    {
      std::vector<int> numbers;
      uniforms->GetUniform(name, numbers);
      for (int value : numbers)
      {
        values.append(value);
      }
    }
    else
    {
      std::vector<float> numbers;
      uniforms->GetUniform(name, numbers);
      for (float value : numbers)
      {
        // Widening a float to double is exact, so no precision is lost in this step.
        values.append(static_cast<double>(value));
      }
    }
    uniform["values"] = values;
    list.append(uniform);
  }
  return list;
}

// A uniform that has been checked but not yet applied. Integer tells which of the two vectors
// holds the values; the other one stays empty.
struct UniformValue
{
  std::string Name;
  vtkUniforms::TupleType Tuple = vtkUniforms::TupleTypeInvalid;
  int Components = 0;
  bool Integer = false;
  std::vector<int> Integers;
  std::vector<float> Floats;
};

// Appends the checked uniforms to the given vector and stops at the first bad entry with a reason
// in problem. Entries before the bad one stay in the vector, so the caller must discard it on
// failure, as readShaderProperty does by returning.
bool UniformsFromJson(const Json::Value& list, std::vector<UniformValue>& uniforms, std::string& problem)
{
  // A missing list counts as an empty one. The property still loses its old uniforms later,
  // because they are removed before the new ones are set.
  if (list.isNull())
  {
    return true;
  }
  if (!list.isArray())
  {
    problem = "uniforms are not a list";
    return false;
  }
  for (const Json::Value& entry : list)
  {
    UniformValue uniform;
    // The object test comes first because jsoncpp does not allow looking up a member by name in a
    // value such as a number or a list.
    if (!entry.isObject() || !entry["name"].isString() || entry["name"].asString().empty())
    {
      problem = "a uniform has no name";
      return false;
    }
    uniform.Name = entry["name"].asString();
    uniform.Tuple = vtkUniforms::StringToTupleType(entry["tupleType"].isString() ? entry["tupleType"].asString() : "");
    if (uniform.Tuple == vtkUniforms::TupleTypeInvalid)
    {
      problem = "uniform " + uniform.Name + " has no valid tuple type";
      return false;
    }
    const int scalarType =
      vtkUniforms::StringToScalarType(entry["scalarType"].isString() ? entry["scalarType"].asString() : "");
    if (scalarType != VTK_INT && scalarType != VTK_FLOAT)
    {
      problem = "uniform " + uniform.Name + " is neither int nor float";
      return false;
    }
    uniform.Integer = scalarType == VTK_INT;
    // The lower limit of 1 also protects the remainder taken below, which would otherwise divide
    // by zero.
    if (!entry["numberOfComponents"].isInt() || entry["numberOfComponents"].asInt() < 1 ||
        entry["numberOfComponents"].asInt() > 16)
    {
      problem = "uniform " + uniform.Name + " has no valid number of components";
      return false;
    }
    uniform.Components = entry["numberOfComponents"].asInt();
    const Json::Value& values = entry["values"];
    // Several tuples may follow one another in the list. With 3 components, 6 values pass as two
    // tuples, while 7 are refused because 7 % 3 is 1. An empty list is refused by its own test, as
    // 0 % 3 would pass.
    if (!values.isArray() || values.empty() || values.size() % static_cast<Json::ArrayIndex>(uniform.Components) != 0 ||
        values.size() > 65536)
    {
      problem = "uniform " + uniform.Name + " has values that do not fill its components";
      return false;
    }
    for (const Json::Value& value : values)
    {
      if (!value.isNumeric() || !std::isfinite(value.asDouble()))
      {
        problem = "uniform " + uniform.Name + " has a value that is not a number";
        return false;
      }
      if (uniform.Integer)
      {
        // For an int uniform a fraction is cut off, so 2.7 becomes 2. A number beyond the int
        // range makes asInt throw, which ends the reading through the guard in
        // ShaderPropertyFromJson.
        uniform.Integers.push_back(value.asInt());
      }
      else
      {
        uniform.Floats.push_back(value.asFloat());
      }
    }
    uniforms.push_back(uniform);
  }
  return true;
}
} // namespace

//----------------------------------------------------------------------------
std::string vtkKSDLShaderPropertyNode::ShaderPropertyToJson(vtkShaderProperty* property)
{
  Json::Value root(Json::objectValue);
  if (!property)
  {
    return std::string();
  }
  // The getters may return null, which cannot be made into a JSON text; it is written as an empty
  // text, and the reader turns that back into null.
  root["vertexShaderCode"] = property->GetVertexShaderCode() ? property->GetVertexShaderCode() : "";
  root["fragmentShaderCode"] = property->GetFragmentShaderCode() ? property->GetFragmentShaderCode() : "";
  root["geometryShaderCode"] = property->GetGeometryShaderCode() ? property->GetGeometryShaderCode() : "";
  Json::Value replacements(Json::arrayValue);
  for (int i = 0; i < property->GetNumberOfShaderReplacements(); ++i)
  {
    std::string original;
    std::string replacement;
    bool replaceFirst = false;
    bool replaceAll = false;
    // The call fills the four local variables through references. The shader type is not among
    // them and is asked for separately by the same index.
    property->GetNthShaderReplacement(i, original, replaceFirst, replacement, replaceAll);
    Json::Value entry(Json::objectValue);
    entry["shaderType"] = property->GetNthShaderReplacementTypeAsString(i);
    entry["original"] = original;
    entry["replaceFirst"] = replaceFirst;
    entry["replacement"] = replacement;
    entry["replaceAll"] = replaceAll;
    replacements.append(entry);
  }
  root["replacements"] = replacements;
  root["vertexUniforms"] = UniformsToJson(property->GetVertexCustomUniforms());
  root["fragmentUniforms"] = UniformsToJson(property->GetFragmentCustomUniforms());
  root["geometryUniforms"] = UniformsToJson(property->GetGeometryCustomUniforms());
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "  ";
  return Json::writeString(builder, root);
}

//----------------------------------------------------------------------------
namespace
{
/// Reads the shader property described by \a root into \a property: all of
/// it is read and checked before the property changes.
bool readShaderProperty(const Json::Value& root, vtkShaderProperty* property, std::string& problem)
{
  // Index 0 is vertex, 1 fragment and 2 geometry, here and in the uniform arrays below. The name
  // arrays and the setter calls must keep this order.
  std::string codes[3];
  const char* codeNames[] = { "vertexShaderCode", "fragmentShaderCode", "geometryShaderCode" };
  for (int i = 0; i < 3; ++i)
  {
    const Json::Value& code = root[codeNames[i]];
    // A missing code is read as null and accepted as no custom code; a value of another type, such
    // as a number, is an error.
    if (!code.isNull() && !code.isString())
    {
      problem = std::string("\"") + codeNames[i] + "\" is not a text";
      return false;
    }
    codes[i] = code.isString() ? code.asString() : std::string();
  }
  struct Replacement
  {
    int Type;
    std::string Original, Value;
    bool First, All;
  };
  std::vector<Replacement> replacements;
  const Json::Value& list = root["replacements"];
  if (!list.isNull() && !list.isArray())
  {
    problem = "\"replacements\" is not a list";
    return false;
  }
  for (const Json::Value& entry : list)
  {
    Replacement replacement;
    // Stays at -1 when the entry is not an object or its type is unknown. The check below tests
    // this first, so members are not looked up in an entry that is not an object.
    replacement.Type = -1;
    const std::string type = entry.isObject() && entry["shaderType"].isString() ? entry["shaderType"].asString() : "";
    for (int t = 0; t < 3; ++t)
    {
      if (type == ShaderTypes[t])
      {
        replacement.Type = t;
      }
    }
    if (replacement.Type < 0 || !entry["original"].isString() || !entry["replacement"].isString() ||
        !entry["replaceFirst"].isBool() || !entry["replaceAll"].isBool())
    {
      problem = "a shader replacement is incomplete";
      return false;
    }
    replacement.Original = entry["original"].asString();
    if (replacement.Original.empty())
    {
      // An empty text is found everywhere: replacing all of it never ends.
      problem = "a shader replacement has an empty search text (\"original\")";
      return false;
    }
    // Unlike the search text, the replacement may be empty, which removes the text that was found.
    replacement.Value = entry["replacement"].asString();
    replacement.First = entry["replaceFirst"].asBool();
    replacement.All = entry["replaceAll"].asBool();
    replacements.push_back(replacement);
  }
  std::vector<UniformValue> uniforms[3];
  const char* uniformNames[] = { "vertexUniforms", "fragmentUniforms", "geometryUniforms" };
  for (int i = 0; i < 3; ++i)
  {
    // On failure problem is already set. This is the last check: from here on the property is
    // changed, so a new check belongs above this point.
    if (!UniformsFromJson(root[uniformNames[i]], uniforms[i], problem))
    {
      return false;
    }
  }

  // Clearing the replacements also clears the codes: it comes first.
  property->ClearAllShaderReplacements();
  // An empty code is passed as null, which means that the shader has no custom code. The pointers
  // come from the local strings, which live until the function returns.
  property->SetVertexShaderCode(codes[0].empty() ? nullptr : codes[0].c_str());
  property->SetFragmentShaderCode(codes[1].empty() ? nullptr : codes[1].c_str());
  property->SetGeometryShaderCode(codes[2].empty() ? nullptr : codes[2].c_str());
  for (const Replacement& replacement : replacements)
  {
    switch (replacement.Type)
    {
      case 0:
        property->AddVertexShaderReplacement(replacement.Original, replacement.First, replacement.Value,
          replacement.All);
        break;
      case 1:
        property->AddFragmentShaderReplacement(replacement.Original, replacement.First, replacement.Value,
          replacement.All);
        break;
      default:
        property->AddGeometryShaderReplacement(replacement.Original, replacement.First, replacement.Value,
          replacement.All);
        break;
    }
  }
  vtkUniforms* targets[] = { property->GetVertexCustomUniforms(), property->GetFragmentCustomUniforms(),
    property->GetGeometryCustomUniforms() };
  for (int i = 0; i < 3; ++i)
  {
    if (!targets[i])
    {
      continue;
    }
    // The uniforms read replace the old ones and are not merged with them: a uniform that the text
    // does not name is gone afterwards.
    targets[i]->RemoveAllUniforms();
    for (const UniformValue& uniform : uniforms[i])
    {
      if (uniform.Integer)
      {
        targets[i]->SetUniform(uniform.Name.c_str(), uniform.Tuple, uniform.Components, uniform.Integers);
      }
      else
      {
        targets[i]->SetUniform(uniform.Name.c_str(), uniform.Tuple, uniform.Components, uniform.Floats);
      }
    }
  }
  // The uniforms were changed on their own vtkUniforms objects, so the property itself reports the
  // change here. A node that observes the property passes it on in ProcessKSDLEvents.
  property->Modified();
  return true;
}
} // namespace

//----------------------------------------------------------------------------
bool vtkKSDLShaderPropertyNode::ShaderPropertyFromJson(const std::string& text, vtkShaderProperty* property,
  std::string& problem)
{
  if (!property)
  {
    problem = "no shader property";
    return false;
  }
  Json::Value root;
  std::string parseProblem;
  // Text that parses can still be refused: "[1, 2]" is valid JSON but not an object. The parser's
  // reason is added in brackets when there is one.
  if (!tarnel::ReadJson(text, root, parseProblem) || !root.isObject())
  {
    problem = "not a JSON object" + (parseProblem.empty() ? std::string() : " (" + parseProblem + ")");
    return false;
  }
  // A value of an unexpected type (or a number out of range) makes jsoncpp
  // throw: the walk is guarded.
  bool read = false;
  const std::string thrown = tarnel::GuardJson([&]() -> std::string {
    // There are two ways to fail: a failed check returns false with problem set, while an
    // exception comes back as the text in thrown and leaves read at false.
    read = readShaderProperty(root, property, problem);
    return std::string();
  });
  if (!thrown.empty())
  {
    problem = thrown;
    return false;
  }
  return read;
}

//----------------------------------------------------------------------------
void vtkKSDLShaderPropertyNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // Without a file the shader property is kept in the scene file.
  if (this->GetNumberOfStorageNodes() == 0 && this->ShaderProperty)
  {
    WriteXMLAttribute(of, "shaderProperty", ShaderPropertyToJson(this->ShaderProperty));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLShaderPropertyNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The attributes come as name and value pointers in turn, ended by a null, hence the step of 2
  // and the test of both pointers.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "shaderProperty"))
    {
      std::string problem;
      // Bad text gives a warning and does not stop the loading of the scene; the property keeps
      // the content it had before.
      if (!ShaderPropertyFromJson(a[1], this->ShaderProperty, problem))
      {
        vtkWarningMacro("ReadXMLAttributes: the shader property cannot be read: " << problem);
      }
    }
  }
  this->EndModify(wasModifying);
}
