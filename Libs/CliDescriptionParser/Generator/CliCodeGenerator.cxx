// Build-time generator of a command-line tool's argument code.
//
//   CliCodeGenerator --xml <Name>.xml [--logo <file>.logo [--hide-logo-pixel-size]]
//                    --output <Name>CLP.h [--description-output <Name>.xml]
//
// Reads the tool's XML self-description with ModuleDescriptionParser and
// writes a header that defines the tool's exported description and logo
// data with their getters, declares the exported entry point, and defines
// the PARSE_ARGS block that declares one variable per parameter, answers
// "--xml" and "--logo", parses the command line on TCLAP, echoes it and
// finds the progress block. The header is included by exactly one source
// file of the tool. Without a logo file the tool exports no logo data and
// has no "--logo" switch; --hide-logo-pixel-size keeps the pixel size out
// of the exported data (GetModuleLogo and "--logo" still give it).
// --description-output also writes the exported description as a file,
// for the folder beside the tool library: the application lists the tool
// from that file and loads the library when the tool first runs.

#include "ModuleDescription.h"
#include "ModuleDescriptionParser.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string cppLiteral(const std::string& text)
{
  std::string out = "\"";
  for (unsigned char c : text)
  {
    switch (c)
    {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20)
        {
          char buffer[8];
          std::snprintf(buffer, sizeof(buffer), "\\%03o", c);
          out += buffer;
        }
        else
        {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

/// A long literal written as several adjacent literals, one source line each.
std::string cppLongLiteral(const std::string& text)
{
  std::string out;
  std::string line;
  for (char c : text)
  {
    line += c;
    if (c == '\n' || line.size() >= 100)
    {
      out += "\n  " + cppLiteral(line);
      line.clear();
    }
  }
  if (!line.empty() || out.empty())
  {
    out += "\n  " + cppLiteral(line);
  }
  return out;
}

std::string helpText(const std::string& description)
{
  std::string text = description;
  for (char& c : text)
  {
    if (c == '"')
    {
      c = '\'';
    }
  }
  return text;
}

bool isFileKind(const std::string& tag)
{
  return tag == "image" || tag == "file" || tag == "directory" || tag == "transform" || tag == "geometry" ||
         tag == "table" || tag == "measurement" || tag == "pointfile";
}

/// A parameter without a command-line argument: an output that is neither
/// flagged nor positional, which the tool hands back through the
/// return-parameter file.
bool isReturnParameter(const ModuleParameter& parameter)
{
  return parameter.GetChannel() == "output" && parameter.GetFlag().empty() && parameter.GetLongFlag().empty() &&
         !parameter.IsIndexed();
}

bool isPointKind(const std::string& tag)
{
  return tag == "point" || tag == "region";
}

/// How one parameter becomes a variable and a parser argument.
struct Binding
{
  std::string VariableType;  // type of the parameter's variable
  std::string ArgumentValue; // value type of the TCLAP argument
  std::string TypeText;      // type text shown in the usage
  std::string Conversion;    // "", "int-vector", "float-vector", ...
  bool Switch = false;
  bool Quoted = false; // default written as a C++ string literal
};

bool bindingFor(const ModuleParameter& parameter, Binding& binding, std::string& error)
{
  const std::string& tag = parameter.GetTag();
  const std::string enumSuffix = "-enumeration";
  std::string base = tag;
  if (parameter.IsEnumeration())
  {
    base = tag.substr(0, tag.size() - enumSuffix.size());
  }
  if (parameter.IsIndexed())
  {
    binding.VariableType = "std::string";
    binding.ArgumentValue = "std::string";
    binding.TypeText = "std::string";
    binding.Quoted = true;
    return true;
  }
  if (base == "integer")
  {
    binding = { "int", "int", "int", "", false, false };
  }
  else if (base == "float")
  {
    binding = { "float", "float", "float", "", false, false };
  }
  else if (base == "double")
  {
    binding = { "double", "double", "double", "", false, false };
  }
  else if (base == "boolean")
  {
    binding = { "bool", "bool", "", "", true, false };
  }
  else if (base == "string" || isFileKind(base))
  {
    binding = { "std::string", "std::string", "std::string", "", false, true };
  }
  else if (tag == "integer-vector")
  {
    binding = { "std::vector<int>", "std::string", "std::vector<int>", "int-vector", false, true };
  }
  else if (tag == "float-vector")
  {
    binding = { "std::vector<float>", "std::string", "std::vector<float>", "float-vector", false, true };
  }
  else if (tag == "double-vector")
  {
    binding = { "std::vector<double>", "std::string", "std::vector<double>", "double-vector", false, true };
  }
  else if (tag == "string-vector")
  {
    binding = { "std::vector<std::string>", "std::string", "std::vector<std::string>", "string-vector", false, true };
  }
  else if (tag == "point" || tag == "region")
  {
    binding = { "std::vector<float>", "std::string", "std::vector<float>", "float-vector", false, true };
  }
  else
  {
    error = "unsupported parameter kind \"" + tag + "\" of parameter " + parameter.GetName();
    return false;
  }
  return true;
}

std::string conversionCall(const std::string& conversion, const std::string& text)
{
  if (conversion == "int-vector")
    return "tarnel_cli::ToIntegerVector(" + text + ")";
  if (conversion == "float-vector")
    return "tarnel_cli::ToFloatVector(" + text + ")";
  if (conversion == "double-vector")
    return "tarnel_cli::ToDoubleVector(" + text + ")";
  return "tarnel_cli::ToStringVector(" + text + ")";
}

class Generator
{
public:
  explicit Generator(const ModuleDescription& description)
    : Description(description)
  {
  }

  bool Write(std::ostream& out, const std::string& xml, const std::string& logoPath, bool hideLogoPixelSize,
    std::string& error);

private:
  void Line(const std::string& text) { this->Block.push_back(text); }

  /// The declarations of the entry point and of the exported description
  /// and logo, and their definitions in the entry point's unit.
  void WriteExportedData(std::ostream& out, const std::string& document, bool hideLogoPixelSize);
  /// How each parameter is bound to a variable and an argument; false with
  /// \a error for a parameter that has none.
  bool BindParameters(std::string& error);
  /// The variables, with their defaults, and the answer to a first argument
  /// such as "--xml".
  void WriteVariables();
  /// The tables the parser's pre-pass reads: flags that take a value,
  /// aliases and flags given more than once.
  void WritePrePassTables();
  /// The parser and one argument per parameter, then the parsing.
  void WriteArguments();
  /// The parsed values into the variables.
  void WriteValues();
  /// The echo of every argument ("--echo").
  void WriteEcho();
  /// The block as the macro PARSE_ARGS, the end of the header.
  void WriteMacro(std::ostream& out);

  /// Multiple points and regions, multiple files and multiple images keep
  /// the text of each occurrence for the echo, which lists them occurrence
  /// by occurrence.
  bool ByOccurrence(std::size_t p) const
  {
    const ModuleParameter& parameter = this->Parameters[p];
    return this->Multiples[p] && !parameter.IsIndexed() &&
           (isPointKind(parameter.GetTag()) || parameter.GetTag() == "file" || parameter.GetTag() == "image");
  }
  std::string Occurrences(std::size_t p) const { return "tarnelOccurrencesOf_" + this->Parameters[p].GetName(); }

  const ModuleDescription& Description;
  std::vector<std::string> Block;

  bool HasLogo = false;
  int LogoWidth = 0;
  int LogoHeight = 0;
  int LogoPixelSize = 0;
  std::string LogoText;

  // What each parameter is on the command line.
  std::vector<ModuleParameter> Parameters;
  std::vector<Binding> Bindings;
  std::vector<bool> Returned;
  std::vector<bool> Multiples;
};

bool readLogo(const std::string& path, int& width, int& height, int& pixelSize, std::string& text)
{
  std::ifstream in(path);
  if (!in || !(in >> width >> height >> pixelSize))
  {
    return false;
  }
  in >> text;
  return !text.empty();
}

/// The exported description: the XML up to its closing tag, then two line
/// breaks.
std::string ExportedDescription(const std::string& xml)
{
  std::string document = xml;
  const std::string closing = "</executable>";
  const std::string::size_type end = document.rfind(closing);
  if (end != std::string::npos)
  {
    document.resize(end + closing.size());
  }
  document += "\n\n";
  return document;
}

/// Replaces the file by the text unless it holds it already (an unchanged
/// output does not rebuild what depends on it). False when it cannot be
/// written.
bool WriteIfChanged(const std::string& path, const std::string& text)
{
  std::ifstream existing(path, std::ios::binary);
  std::stringstream old;
  if (existing)
  {
    old << existing.rdbuf();
  }
  if (existing && old.str() == text)
  {
    return true;
  }
  existing.close();
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

bool Generator::Write(std::ostream& out, const std::string& xml, const std::string& logoPath, bool hideLogoPixelSize,
  std::string& error)
{
  this->HasLogo = !logoPath.empty();
  if (this->HasLogo && !readLogo(logoPath, this->LogoWidth, this->LogoHeight, this->LogoPixelSize, this->LogoText))
  {
    error = "cannot read the logo file " + logoPath;
    return false;
  }
  this->WriteExportedData(out, ExportedDescription(xml), hideLogoPixelSize);
  if (!this->BindParameters(error))
  {
    return false;
  }
  this->WriteVariables();
  this->WritePrePassTables();
  this->WriteArguments();
  this->WriteValues();
  this->WriteEcho();
  this->WriteMacro(out);
  return true;
}

//-----------------------------------------------------------------------------
void Generator::WriteExportedData(std::ostream& out, const std::string& document, bool hideLogoPixelSize)
{
  out << "// Generated by CliCodeGenerator from the tool's XML description. Do not edit.\n"
      << "#ifndef TARNEL_CLI_GENERATED_ARGUMENTS_H\n#define TARNEL_CLI_GENERATED_ARGUMENTS_H\n\n"
      << "#include \"TarnelCLIEntryPoint.h\"\n\n"
      << "#include <iostream>\n#include <sstream>\n#include <string>\n#include <vector>\n\n"
      << "extern \"C\" {\n"
      << "TARNEL_CLI_EXPORT int ModuleEntryPoint(int argc, char* argv[]);\n"
      << "TARNEL_CLI_EXPORT extern const char XMLModuleDescription[];\n";
  if (this->HasLogo)
  {
    out << "TARNEL_CLI_EXPORT extern const char ModuleLogoImage[];\n"
        << "TARNEL_CLI_EXPORT extern const int ModuleLogoWidth;\n"
        << "TARNEL_CLI_EXPORT extern const int ModuleLogoHeight;\n";
    if (hideLogoPixelSize)
    {
      out << "static const int ModuleLogoPixelSize = " << this->LogoPixelSize << ";\n";
    }
    else
    {
      out << "TARNEL_CLI_EXPORT extern const int ModuleLogoPixelSize;\n";
    }
    out << "TARNEL_CLI_EXPORT extern const unsigned long ModuleLogoLength;\n";
  }
  // A tool whose work is compiled once per voxel type includes this header
  // in each of those units too (TARNEL_CLI_VOXEL_TYPE defined): the data
  // are defined only in the unit of the entry point.
  out << "#ifndef TARNEL_CLI_VOXEL_TYPE\n"
      << "const char XMLModuleDescription[] =" << cppLongLiteral(document) << ";\n"
      << "TARNEL_CLI_EXPORT const char* GetXMLModuleDescription() { return XMLModuleDescription; }\n";
  if (this->HasLogo)
  {
    out << "const char ModuleLogoImage[] =" << cppLongLiteral(this->LogoText) << ";\n"
        << "const int ModuleLogoWidth = " << this->LogoWidth << ";\n"
        << "const int ModuleLogoHeight = " << this->LogoHeight << ";\n";
    if (!hideLogoPixelSize)
    {
      out << "const int ModuleLogoPixelSize = " << this->LogoPixelSize << ";\n";
    }
    out
      << "const unsigned long ModuleLogoLength = " << this->LogoText.size() << "UL;\n"
      << "TARNEL_CLI_EXPORT const char* GetModuleLogo(int* width, int* height, int* pixelSize, unsigned long* length)\n"
      << "{\n  *width = ModuleLogoWidth;\n  *height = ModuleLogoHeight;\n  *pixelSize = ModuleLogoPixelSize;\n"
      << "  *length = ModuleLogoLength;\n  return ModuleLogoImage;\n}\n";
  }
  out << "#endif\n"
      << "}\n\n";
}

//-----------------------------------------------------------------------------
bool Generator::BindParameters(std::string& error)
{
  this->Parameters = this->Description.GetParameters();
  for (const ModuleParameter& parameter : this->Parameters)
  {
    Binding binding;
    if (!bindingFor(parameter, binding, error))
    {
      return false;
    }
    this->Bindings.push_back(binding);
  }
  for (std::size_t p = 0; p < this->Parameters.size(); ++p)
  {
    this->Returned.push_back(isReturnParameter(this->Parameters[p]));
    this->Multiples.push_back(this->Parameters[p].GetMultiple() && !this->Bindings[p].Switch && !this->Returned[p]);
  }
  return true;
}

//-----------------------------------------------------------------------------
void Generator::WriteVariables()
{
  for (std::size_t p = 0; p < this->Parameters.size(); ++p)
  {
    const ModuleParameter& parameter = this->Parameters[p];
    const Binding& binding = this->Bindings[p];
    const std::string& name = parameter.GetName();
    if (this->Multiples[p])
    {
      this->Line("std::vector<" + binding.VariableType + "> " + name + ";");
      if (this->ByOccurrence(p))
        this->Line("std::vector<std::string> " + this->Occurrences(p) + ";");
      continue;
    }
    if (binding.Switch)
    {
      this->Line("bool " + name + " = false;");
    }
    else if (!binding.Conversion.empty())
    {
      // A returned list starts empty; the tool fills it.
      this->Line(binding.VariableType + " " + name + ";");
      if (!this->Returned[p])
        this->Line("std::string " + name + "Text = " + cppLiteral(parameter.GetDefault()) + ";");
    }
    else if (binding.Quoted)
    {
      this->Line(
        "std::string " + name + " = " + cppLiteral(parameter.HasDefault() ? parameter.GetDefault() : "") + ";");
    }
    else if (parameter.HasDefault() && !parameter.GetDefault().empty())
    {
      this->Line(binding.VariableType + " " + name + " = " + parameter.GetDefault() + ";");
    }
    else
    {
      this->Line(binding.VariableType + " " + name + " = 0;");
    }
  }
  this->Line("bool echoSwitch = false;");
  this->Line("bool xmlSwitch = false;");
  this->Line("std::string processInformationAddressString = \"0\";");
  this->Line("std::string returnParameterFile;");
  this->Line("{");
  if (this->HasLogo)
    this->Line(
      "const int tarnelFirstArgumentStatus = tarnel_cli::AnswerFirstArgument(argc, argv, XMLModuleDescription, ModuleLogoWidth, ModuleLogoHeight, ModuleLogoPixelSize, ModuleLogoLength, ModuleLogoImage);");
  else
    this->Line(
      "const int tarnelFirstArgumentStatus = tarnel_cli::AnswerFirstArgument(argc, argv, XMLModuleDescription, 0, 0, 0, 0, nullptr);");
  this->Line("if (tarnelFirstArgumentStatus >= 0) { return tarnelFirstArgumentStatus; }");
  this->Line("}");
}

//-----------------------------------------------------------------------------
void Generator::WritePrePassTables()
{
  this->Line("tarnel_cli::ArgumentTables tarnelTables;");
  for (std::size_t p = 0; p < this->Parameters.size(); ++p)
  {
    const ModuleParameter& parameter = this->Parameters[p];
    if (this->Bindings[p].Switch || parameter.IsIndexed() || this->Returned[p])
    {
      continue;
    }
    if (!parameter.GetFlag().empty())
      this->Line("tarnelTables.ValueFlags.push_back(" + cppLiteral("-" + parameter.GetFlag()) + ");");
    if (!parameter.GetLongFlag().empty())
      this->Line("tarnelTables.ValueFlags.push_back(" + cppLiteral("--" + parameter.GetLongFlag()) + ");");
  }
  this->Line("tarnelTables.ValueFlags.push_back(\"--processinformationaddress\");");
  this->Line("tarnelTables.ValueFlags.push_back(\"--returnparameterfile\");");
  for (std::size_t p = 0; p < this->Parameters.size(); ++p)
  {
    const ModuleParameter& parameter = this->Parameters[p];
    const std::string shortFlag = "-" + parameter.GetFlag();
    const std::string longFlag = "--" + parameter.GetLongFlag();
    if (!parameter.GetFlag().empty())
    {
      for (const std::string& alias : parameter.GetFlagAliases())
        this->Line("tarnelTables.ShortAliases[" + cppLiteral("-" + alias) + "] = " + cppLiteral(shortFlag) + ";");
      for (const std::string& alias : parameter.GetDeprecatedFlagAliases())
        this->Line(
          "tarnelTables.DeprecatedShortAliases[" + cppLiteral("-" + alias) + "] = " + cppLiteral(shortFlag) + ";");
    }
    if (!parameter.GetLongFlag().empty())
    {
      for (const std::string& alias : parameter.GetLongFlagAliases())
        this->Line("tarnelTables.LongAliases[" + cppLiteral("--" + alias) + "] = " + cppLiteral(longFlag) + ";");
      for (const std::string& alias : parameter.GetDeprecatedLongFlagAliases())
        this->Line(
          "tarnelTables.DeprecatedLongAliases[" + cppLiteral("--" + alias) + "] = " + cppLiteral(longFlag) + ";");
    }
    if (this->Multiples[p] && !parameter.IsIndexed())
    {
      if (!parameter.GetFlag().empty())
        this->Line("tarnelTables.MultipleFlags.push_back(" + cppLiteral(shortFlag) + ");");
      if (!parameter.GetLongFlag().empty())
        this->Line("tarnelTables.MultipleFlags.push_back(" + cppLiteral(longFlag) + ");");
    }
  }
}

//-----------------------------------------------------------------------------
void Generator::WriteArguments()
{
  this->Line("try");
  this->Line("{");
  this->Line("TCLAP::CmdLine tarnelCommandLine(tarnel_cli::ComposeMessage(" +
             cppLiteral(this->Description.GetDescription()) + ", " + cppLiteral(this->Description.GetContributor()) +
             ", " + cppLiteral(this->Description.GetAcknowledgements()) + "), ' ', " +
             cppLiteral(this->Description.GetVersion()) + ", true);");
  this->Line("std::ostringstream tarnelHelp;");
  for (std::size_t p = 0; p < this->Parameters.size(); ++p)
  {
    const ModuleParameter& parameter = this->Parameters[p];
    const Binding& binding = this->Bindings[p];
    const std::string& name = parameter.GetName();
    if (this->Returned[p])
    {
      continue;
    }
    const bool multiple = this->Multiples[p];
    const std::string help = helpText(parameter.GetDescription());
    this->Line("tarnelHelp.str(\"\");");
    std::string helpLine = "tarnelHelp << " + cppLiteral(help);
    if (parameter.HasDefault() && !parameter.IsIndexed())
    {
      // A multiple parameter's default is not applied: its list starts empty.
      const std::string shown = multiple ? "\"None\"" : binding.Conversion.empty() ? name : name + "Text";
      helpLine += " << \" (value: \" << " + shown + " << \")\"";
    }
    this->Line(helpLine + ";");
    const std::string argName = name + "Arg";
    if (parameter.IsIndexed())
    {
      if (multiple)
        this->Line("TCLAP::UnlabeledMultiArg<std::string> " + argName + "(" + cppLiteral(name) +
                   ", tarnelHelp.str(), true, \"std::string\", tarnelCommandLine);");
      else
        this->Line("TCLAP::UnlabeledValueArg<std::string> " + argName + "(" + cppLiteral(name) +
                   ", tarnelHelp.str(), true, " + name + ", \"std::string\", tarnelCommandLine);");
      continue;
    }
    const std::string flagArgs = cppLiteral(parameter.GetFlag()) + ", " +
                                 cppLiteral(parameter.GetLongFlag().empty() ? name : parameter.GetLongFlag());
    if (binding.Switch)
    {
      this->Line(
        "TCLAP::SwitchArg " + argName + "(" + flagArgs + ", tarnelHelp.str(), tarnelCommandLine, " + name + ");");
      continue;
    }
    std::string typeText = binding.TypeText;
    if (multiple && isPointKind(parameter.GetTag()))
      typeText = "std::vector<std::vector<float> >";
    else if (multiple && parameter.GetTag() == "file")
      typeText = "std::vector<std::string>";
    std::string typeOrConstraint = cppLiteral(typeText);
    if (parameter.IsEnumeration())
    {
      std::string elements;
      for (const std::string& element : parameter.GetElements())
      {
        const std::string value = binding.Quoted ? cppLiteral(element) : element;
        elements += (elements.empty() ? "" : ", ") + value;
      }
      this->Line("std::vector<" + binding.ArgumentValue + "> " + name + "Allowed = {" + elements + "};");
      this->Line("TCLAP::ValuesConstraint<" + binding.ArgumentValue + "> " + name + "Constraint(" + name + "Allowed);");
      typeOrConstraint = "&" + name + "Constraint";
    }
    if (multiple)
    {
      this->Line("TCLAP::MultiArg<" + binding.ArgumentValue + "> " + argName + "(" + flagArgs +
                 ", tarnelHelp.str(), false, " + typeOrConstraint + ", tarnelCommandLine);");
    }
    else
    {
      const std::string initial = binding.Conversion.empty() ? name : name + "Text";
      this->Line("TCLAP::ValueArg<" + binding.ArgumentValue + "> " + argName + "(" + flagArgs +
                 ", tarnelHelp.str(), false, " + initial + ", " + typeOrConstraint + ", tarnelCommandLine);");
    }
  }
  this->Line("tarnelHelp.str(\"\");");
  this->Line("tarnelHelp << \"Echo the command line arguments\" << \" (value: \" << echoSwitch << \")\";");
  this->Line("TCLAP::SwitchArg echoSwitchArg(\"\", \"echo\", tarnelHelp.str(), tarnelCommandLine, echoSwitch);");
  this->Line("tarnelHelp.str(\"\");");
  this->Line(
    "tarnelHelp << \"Produce xml description of command line arguments\" << \" (value: \" << xmlSwitch << \")\";");
  this->Line("TCLAP::SwitchArg xmlSwitchArg(\"\", \"xml\", tarnelHelp.str(), tarnelCommandLine, xmlSwitch);");
  this->Line("tarnelHelp.str(\"\");");
  this->Line(
    "tarnelHelp << \"Address of a structure to store process information (progress, abort, etc.).\" << \" (value: \" << processInformationAddressString << \")\";");
  this->Line(
    "TCLAP::ValueArg<std::string> processInformationAddressStringArg(\"\", \"processinformationaddress\", tarnelHelp.str(), false, processInformationAddressString, \"std::string\", tarnelCommandLine);");
  this->Line("tarnelHelp.str(\"\");");
  this->Line(
    "tarnelHelp << \"Filename in which to write simple return parameters (int, float, int-vector, etc.) as opposed to bulk return parameters (image, geometry, transform, measurement, table).\";");
  this->Line(
    "TCLAP::ValueArg<std::string> returnParameterFileArg(\"\", \"returnparameterfile\", tarnelHelp.str(), false, returnParameterFile, \"std::string\", tarnelCommandLine);");
  this->Line(
    "const int tarnelParseStatus = tarnel_cli::ParseCommandLine(tarnelCommandLine, argc, argv, tarnelTables);");
  this->Line("if (tarnelParseStatus >= 0) { return tarnelParseStatus; }");
}

//-----------------------------------------------------------------------------
void Generator::WriteValues()
{
  for (std::size_t p = 0; p < this->Parameters.size(); ++p)
  {
    const ModuleParameter& parameter = this->Parameters[p];
    const Binding& binding = this->Bindings[p];
    const std::string& name = parameter.GetName();
    if (this->Returned[p])
    {
      continue;
    }
    if (this->Multiples[p])
    {
      if (this->ByOccurrence(p))
        this->Line(this->Occurrences(p) + " = " + name + "Arg.getValue();");
      if (parameter.GetTag() == "file" && !parameter.IsIndexed())
        this->Line(name + " = tarnel_cli::ToFileNames(" + name + "Arg.getValue());");
      else if (parameter.GetTag() == "image" && !parameter.IsIndexed())
        // Each occurrence may list several images, separated by commas.
        this->Line("for (const std::string& tarnelText : " + name +
                   "Arg.getValue()) { const std::vector<std::string> "
                   "tarnelPieces = tarnel_cli::ToStringVector(tarnelText); " +
                   name + ".insert(" + name +
                   ".end(), "
                   "tarnelPieces.begin(), tarnelPieces.end()); }");
      else if (!binding.Conversion.empty())
        this->Line("for (const std::string& tarnelText : " + name + "Arg.getValue()) { " + name + ".push_back(" +
                   conversionCall(binding.Conversion, "tarnelText") + "); }");
      else
        this->Line(name + " = " + name + "Arg.getValue();");
      continue;
    }
    if (!binding.Conversion.empty())
    {
      this->Line(name + "Text = " + name + "Arg.getValue();");
      this->Line(name + " = " + conversionCall(binding.Conversion, name + "Text") + ";");
    }
    else
    {
      this->Line(name + " = " + name + "Arg.getValue();");
    }
  }
  this->Line("echoSwitch = echoSwitchArg.getValue();");
  this->Line("xmlSwitch = xmlSwitchArg.getValue();");
  this->Line("processInformationAddressString = processInformationAddressStringArg.getValue();");
  this->Line("returnParameterFile = returnParameterFileArg.getValue();");
  this->Line("}");
  this->Line("catch (TCLAP::ArgException& tarnelError)");
  this->Line("{");
  this->Line("std::cerr << \"error: \" << tarnelError.error() << \" for arg \" << tarnelError.argId() << std::endl;");
  this->Line("return 1;");
  this->Line("}");
}

//-----------------------------------------------------------------------------
void Generator::WriteEcho()
{
  this->Line("if (echoSwitch)");
  this->Line("{");
  this->Line("std::cout << \"Command Line Arguments\" << std::endl;");
  for (std::size_t p = 0; p < this->Parameters.size(); ++p)
  {
    const ModuleParameter& parameter = this->Parameters[p];
    const Binding& binding = this->Bindings[p];
    const std::string& name = parameter.GetName();
    if (this->ByOccurrence(p))
    {
      const std::string splitter =
        parameter.GetTag() == "file" ? "tarnel_cli::EchoFileOccurrences" : "tarnel_cli::EchoListOccurrences";
      this->Line(splitter + "(std::cout, " + cppLiteral(name) + ", " + this->Occurrences(p) + ");");
    }
    else if (this->Multiples[p] && !binding.Conversion.empty())
      this->Line("std::cout << \"    " + name + ": \"; tarnel_cli::EchoVectorList(std::cout, " + name +
                 "); std::cout << std::endl;");
    else if (this->Multiples[p] || !binding.Conversion.empty())
      this->Line("std::cout << \"    " + name + ": \"; tarnel_cli::EchoVector(std::cout, " + name +
                 "); std::cout << std::endl;");
    else
      this->Line("std::cout << \"    " + name + ": \" << " + name + " << std::endl;");
  }
  this->Line("std::cout << \"    echoSwitch: \" << echoSwitch << std::endl;");
  this->Line("std::cout << \"    xmlSwitch: \" << xmlSwitch << std::endl;");
  this->Line("std::cout << \"    processInformationAddressString: \" << processInformationAddressString << std::endl;");
  this->Line("std::cout << \"    returnParameterFile: \" << returnParameterFile << std::endl;");
  this->Line("}");
  this->Line(
    "ModuleProcessInformation* CLPProcessInformation = tarnel_cli::ResolveProcessInformation(processInformationAddressString);");
  // The block's variables are not used by every caller of it.
  for (const ModuleParameter& parameter : this->Parameters)
  {
    this->Line("(void)" + parameter.GetName() + ";");
  }
  this->Line("(void)xmlSwitch;");
  this->Line("(void)returnParameterFile;");
  this->Line("(void)CLPProcessInformation");
}

//-----------------------------------------------------------------------------
void Generator::WriteMacro(std::ostream& out)
{
  out << "// Declares the parameter variables in the calling function, answers\n"
      << "// \"--xml\" and \"--logo\", parses argc/argv and returns from the caller\n"
      << "// with the status when the call ends there (help, version, parse error).\n"
      << "#define PARSE_ARGS";
  for (const std::string& line : this->Block)
  {
    out << " \\\n  " << line;
  }
  out << "\n\n#endif\n";
}
} // namespace

int main(int argc, char* argv[])
{
  std::string xmlPath;
  std::string logoPath;
  std::string outputPath;
  std::string descriptionPath;
  bool hideLogoPixelSize = false;
  for (int i = 1; i < argc; i += 2)
  {
    const std::string option = argv[i];
    if (option == "--hide-logo-pixel-size")
    {
      hideLogoPixelSize = true;
      --i;
      continue;
    }
    if (i + 1 >= argc)
    {
      std::cerr << "CliCodeGenerator: " << option << " needs a value" << std::endl;
      return 1;
    }
    if (option == "--xml")
      xmlPath = argv[i + 1];
    else if (option == "--logo")
      logoPath = argv[i + 1];
    else if (option == "--output")
      outputPath = argv[i + 1];
    else if (option == "--description-output")
      descriptionPath = argv[i + 1];
    else
    {
      std::cerr << "CliCodeGenerator: unknown option " << option << std::endl;
      return 1;
    }
  }
  if (xmlPath.empty() || outputPath.empty())
  {
    std::cerr << "Usage: CliCodeGenerator --xml <file.xml> [--logo <file.logo> [--hide-logo-pixel-size]]"
                 " --output <header.h> [--description-output <file.xml>]"
              << std::endl;
    return 1;
  }
  std::ifstream xmlFile(xmlPath, std::ios::binary);
  if (!xmlFile)
  {
    std::cerr << "CliCodeGenerator: cannot read " << xmlPath << std::endl;
    return 1;
  }
  std::stringstream xml;
  xml << xmlFile.rdbuf();

  ModuleDescription description;
  ModuleDescriptionParser parser;
  if (parser.Parse(xml.str(), description) != 0)
  {
    std::cerr << "CliCodeGenerator: " << xmlPath << ": " << parser.GetErrorMessage() << std::endl;
    return 1;
  }

  std::ostringstream header;
  std::string error;
  Generator generator(description);
  if (!generator.Write(header, xml.str(), logoPath, hideLogoPixelSize, error))
  {
    std::cerr << "CliCodeGenerator: " << xmlPath << ": " << error << std::endl;
    return 1;
  }
  if (!WriteIfChanged(outputPath, header.str()))
  {
    std::cerr << "CliCodeGenerator: cannot write " << outputPath << std::endl;
    return 1;
  }
  if (!descriptionPath.empty() && !WriteIfChanged(descriptionPath, ExportedDescription(xml.str())))
  {
    std::cerr << "CliCodeGenerator: cannot write " << descriptionPath << std::endl;
    return 1;
  }
  return 0;
}
