/*
 * Builds the input control for each parameter of a command-line tool and keeps the controls and
 * the parameter node in step. createTagWidget() picks a create function by the parameter's tag;
 * that function makes the control and registers a value wrapper for it in a shared list. From then
 * on the wrappers are the only way to the values: updateKSDLCommandLineModuleNode() copies them
 * into a node, updateUi() writes a node's values back, and a user's edit travels from the wrapper
 * through onValueChanged() to the valueChanged() signal. Wrappers are matched to parameters by
 * name.
 */
#include "qTarnelCLIModuleUIHelper.h"

#include "ButtonGroupWidgetWrapper.h"
#include "qTarnelCLIModuleWidget.h"
#include "qTarnelWidgetValueWrapper.h"

#include <ctkDirectoryButton.h>
#include <ctkDoubleSpinBox.h>
#include <ctkFlowLayout.h>
#include <ctkPathLineEdit.h>
#include <ctkSliderWidget.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLSortFilterProxyModel.h>

#include <ModuleParameter.h>
#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLScene.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>

#include <cfloat>
#include <climits>

namespace
{
// Limits for parameters that give no minimum or maximum. The integer limit is 2147483647 / 100 =
// 21474836, so an unconstrained integer control accepts -21474836 to 21474836.
const int IntegerRange = INT_MAX / 100;
// The cast rounds the limit to a value that a float can hold exactly, since float controls read
// their other numbers in single precision too.
const double FloatRange = static_cast<float>(FLT_MAX / 100.0);
const double DoubleRange = DBL_MAX / 100.0;

QString text(const std::string& value)
{
  // Descriptions hold UTF-8 text, so names and labels with accents or other scripts survive the
  // conversion.
  return QString::fromUtf8(value.c_str());
}

// Digits after the first "." of a number's text, or -1 without ".".
int decimalsOf(const std::string& value)
{
  const std::string::size_type dot = value.find('.');
  // For "0.125" the size is 5 and the dot is at 1, so 5 - 1 - 1 = 3 digits. "5." gives 0, which
  // differs from the -1 of "5".
  return dot == std::string::npos ? -1 : static_cast<int>(value.size() - dot - 1);
}
} // namespace

// Holds the wrapper list, the panel and the tables from type attribute to node class. The create
// functions return a control without a parent, so the caller has to take ownership of it.
class qTarnelCLIModuleUIHelperPrivate
{
  Q_DECLARE_PUBLIC(qTarnelCLIModuleUIHelper);

public:
  qTarnelCLIModuleUIHelperPrivate(qTarnelCLIModuleUIHelper& object)
    : q_ptr(&object)
  {
  }

  static void initializeMaps();
  static QString nodeTypeFromMap(const QHash<QString, QString>& map, const QString& attribute,
    const QString& defaultValue);
  static bool isOutputChannel(const ModuleParameter& parameter);
  // A parameter without an index may be left without a node, so its selector offers "none"; one
  // with an index does not get that choice.
  static bool isNoneEnabled(const ModuleParameter& parameter) { return parameter.GetIndex().empty(); }

  QWidget* createIntegerTagWidget(const ModuleParameter& parameter);
  QWidget* createBooleanTagWidget(const ModuleParameter& parameter);
  QWidget* createFloatTagWidget(const ModuleParameter& parameter);
  QWidget* createDoubleTagWidget(const ModuleParameter& parameter);
  QWidget* createStringTagWidget(const ModuleParameter& parameter);
  QWidget* createPointTagWidget(const ModuleParameter& parameter);
  QWidget* createPointFileTagWidget(const ModuleParameter& parameter);
  QWidget* createRegionTagWidget(const ModuleParameter& parameter);
  QWidget* createImageTagWidget(const ModuleParameter& parameter);
  QWidget* createGeometryTagWidget(const ModuleParameter& parameter);
  QWidget* createTableTagWidget(const ModuleParameter& parameter);
  QWidget* createMeasurementTagWidget(const ModuleParameter& parameter);
  QWidget* createTransformTagWidget(const ModuleParameter& parameter);
  QWidget* createDirectoryTagWidget(const ModuleParameter& parameter);
  QWidget* createFileTagWidget(const ModuleParameter& parameter);
  QWidget* createEnumerationTagWidget(const ModuleParameter& parameter);

  QString translate(const std::string& value) const
  {
    // Translations belong to the tool's own context, which the panel knows. Without a panel the
    // text is shown as written in the description.
    return this->Panel ? this->Panel->translate(value) : text(value);
  }
  /// A node selector with the settings every node parameter shares.
  qKSDLNodeComboBox* newNodeSelector(const ModuleParameter& parameter, const QStringList& nodeTypes, bool addEnabled);
  /// The channel check of node parameters: false (with a warning) unless
  /// the channel is "input" or "output".
  static bool checkChannel(const ModuleParameter& parameter, const char* tagName);
  void addWrapper(qTarnelWidgetValueWrapper* wrapper);
  /// Floating-point widgets, in single (float) or double precision.
  QWidget* createRealTagWidget(const ModuleParameter& parameter, bool singlePrecision);

  qTarnelCLIModuleUIHelper* q_ptr;
  // Entries are not removed from the list. A wrapper that is deleted leaves a null pointer behind,
  // which each loop over the list has to test for.
  QList<QPointer<qTarnelWidgetValueWrapper>> WidgetValueWrappers;
  QPointer<qTarnelCLIModuleWidget> Panel;

  // The flag and the tables are shared by all helpers and filled by the first one constructed.
  static bool MapInitialized;
  static QHash<QString, QString> ImageTypeAttributeToNodeType;
  static QHash<QString, QString> PointTypeAttributeToNodeType;
  static QHash<QString, QString> GeometryTypeAttributeToNodeType;
  static QHash<QString, QString> TableTypeAttributeToNodeType;
  static QHash<QString, QString> TransformTypeAttributeToNodeType;
};

bool qTarnelCLIModuleUIHelperPrivate::MapInitialized = false;
QHash<QString, QString> qTarnelCLIModuleUIHelperPrivate::ImageTypeAttributeToNodeType;
QHash<QString, QString> qTarnelCLIModuleUIHelperPrivate::PointTypeAttributeToNodeType;
QHash<QString, QString> qTarnelCLIModuleUIHelperPrivate::GeometryTypeAttributeToNodeType;
QHash<QString, QString> qTarnelCLIModuleUIHelperPrivate::TableTypeAttributeToNodeType;
QHash<QString, QString> qTarnelCLIModuleUIHelperPrivate::TransformTypeAttributeToNodeType;

void qTarnelCLIModuleUIHelperPrivate::initializeMaps()
{
  if (MapInitialized)
  {
    return;
  }
  ImageTypeAttributeToNodeType["scalar"] = "vtkKSDLScalarVolumeNode";
  ImageTypeAttributeToNodeType["label"] = "vtkKSDLLabelMapVolumeNode";
  ImageTypeAttributeToNodeType["vector"] = "vtkKSDLVectorVolumeNode";
  ImageTypeAttributeToNodeType["tensor"] = "vtkKSDLDiffusionTensorVolumeNode";
  ImageTypeAttributeToNodeType["diffusion-weighted"] = "vtkKSDLDiffusionWeightedVolumeNode";
  // Three image types share the multi-volume class; createImageTagWidget() tests for that class
  // and adds sequences for all of them.
  ImageTypeAttributeToNodeType["signal"] = "vtkKSDLMultiVolumeNode";
  ImageTypeAttributeToNodeType["multichannel"] = "vtkKSDLMultiVolumeNode";
  ImageTypeAttributeToNodeType["dynamic-contrast-enhanced"] = "vtkKSDLMultiVolumeNode";
  PointTypeAttributeToNodeType["point"] = "vtkKSDLMarkupsFiducialNode";
  PointTypeAttributeToNodeType["line"] = "vtkKSDLMarkupsLineNode";
  PointTypeAttributeToNodeType["angle"] = "vtkKSDLMarkupsAngleNode";
  PointTypeAttributeToNodeType["curve"] = "vtkKSDLMarkupsCurveNode";
  PointTypeAttributeToNodeType["closedcurve"] = "vtkKSDLMarkupsClosedCurveNode";
  GeometryTypeAttributeToNodeType["fiberbundle"] = "vtkKSDLFiberBundleNode";
  GeometryTypeAttributeToNodeType["model"] = "vtkKSDLModelNode";
  TableTypeAttributeToNodeType["color"] = "vtkKSDLColorNode";
  TransformTypeAttributeToNodeType["linear"] = "vtkKSDLLinearTransformNode";
  TransformTypeAttributeToNodeType["nonlinear"] = "vtkKSDLGridTransformNode";
  TransformTypeAttributeToNodeType["bspline"] = "vtkKSDLBSplineTransformNode";
  MapInitialized = true;
}

QString qTarnelCLIModuleUIHelperPrivate::nodeTypeFromMap(const QHash<QString, QString>& map, const QString& attribute,
  const QString& defaultValue)
{
  // A type that is empty or not in the table gives the default class, without a warning.
  return map.value(attribute, defaultValue);
}

bool qTarnelCLIModuleUIHelperPrivate::isOutputChannel(const ModuleParameter& parameter)
{
  const std::string& channel = parameter.GetChannel();
  // A missing channel counts as input here, whereas checkChannel() rejects it. A misspelt channel
  // is reported and also treated as input, so the parameter stays editable.
  if (channel.empty() || channel == "input")
  {
    return false;
  }
  if (channel == "output")
  {
    return true;
  }
  qWarning() << parameter.GetName().c_str() << " - Unknown channel: " << channel.c_str() << " - assuming input channel";
  return false;
}

bool qTarnelCLIModuleUIHelperPrivate::checkChannel(const ModuleParameter& parameter, const char* tagName)
{
  // Node parameters must name their channel. When this fails, the create function returns null and
  // createTagWidget() passes that null on.
  if (parameter.GetChannel() == "input" || parameter.GetChannel() == "output")
  {
    return true;
  }
  qWarning() << (QString(tagName) + " - Unknown channel:").toUtf8().constData() << text(parameter.GetChannel());
  return false;
}

void qTarnelCLIModuleUIHelperPrivate::addWrapper(qTarnelWidgetValueWrapper* wrapper)
{
  Q_Q(qTarnelCLIModuleUIHelper);
  // The create functions call this after the default value is set, so filling in the default does
  // not reach onValueChanged(). The slot finds the wrapper through sender(), so the connection has
  // to come from the wrapper itself.
  QObject::connect(wrapper, SIGNAL(valueChanged()), q, SLOT(onValueChanged()));
  this->WidgetValueWrappers << wrapper;
}

//-----------------------------------------------------------------------------
QWidget* qTarnelCLIModuleUIHelperPrivate::createIntegerTagWidget(const ModuleParameter& parameter)
{
  // A result is shown, not typed in, so an output integer becomes a read-only text line.
  if (isOutputChannel(parameter))
  {
    return this->createStringTagWidget(parameter);
  }
  const QString name = text(parameter.GetName());
  const QString label = this->translate(parameter.GetLabel());
  // A default that is empty or not a whole number reads as 0.
  const int value = text(parameter.GetDefault()).toInt(nullptr, 10);
  if (!parameter.HasConstraints())
  {
    QSpinBox* widget = new QSpinBox;
    widget->setSingleStep(1);
    // The range has to come before the value: a new spin box covers 0 to 99, so a default of 250
    // would be cut to 99. Defaults outside the new range are moved to its nearest end.
    widget->setRange(-IntegerRange, IntegerRange);
    widget->setValue(value);
    this->addWrapper(new IntegerWithoutConstraintsWidgetValueWrapper(name, label, widget));
    return widget;
  }
  // Limits can be given singly: with a minimum of "0" and no maximum the slider runs from 0 to
  // 21474836.
  const int minimum = parameter.GetMinimum().empty() ? -IntegerRange : text(parameter.GetMinimum()).toInt(nullptr, 10);
  const int maximum = parameter.GetMaximum().empty() ? IntegerRange : text(parameter.GetMaximum()).toInt(nullptr, 10);
  const int step = parameter.GetStep().empty() ? 1 : text(parameter.GetStep()).toInt(nullptr, 10);
  ctkSliderWidget* widget = new ctkSliderWidget;
  // The slider works with floating-point numbers, so zero decimals keep it to whole ones.
  widget->setDecimals(0);
  widget->setSingleStep(step);
  widget->setTickInterval(step);
  widget->setRange(minimum, maximum);
  widget->setValue(value);
  this->addWrapper(new IntegerWithConstraintsWidgetValueWrapper(name, label, widget));
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createBooleanTagWidget(const ModuleParameter& parameter)
{
  if (isOutputChannel(parameter))
  {
    return this->createStringTagWidget(parameter);
  }
  QCheckBox* widget = new QCheckBox;
  // The comparison is exact: "true" checks the box, while "True", "1" or an empty default leave it
  // clear.
  widget->setChecked(parameter.GetDefault() == "true");
  this->addWrapper(
    new BooleanWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

// Serves both the float and the double tag. The precision decides how texts are read, how wide the
// default range is and which wrapper class is registered, so the value goes back in the type the
// tag asks for.
QWidget* qTarnelCLIModuleUIHelperPrivate::createRealTagWidget(const ModuleParameter& parameter, bool singlePrecision)
{
  if (isOutputChannel(parameter))
  {
    return this->createStringTagWidget(parameter);
  }
  // Reading through float first gives the value the tool itself would hold: "0.1" becomes about
  // 0.1000000015 in single precision.
  auto read = [singlePrecision](const std::string& value) {
    return singlePrecision ? static_cast<double>(text(value).toFloat()) : text(value).toDouble();
  };
  const double range = singlePrecision ? FloatRange : DoubleRange;
  const double defaultStep = singlePrecision ? static_cast<double>(0.1f) : 0.1;
  const QString name = text(parameter.GetName());
  const QString label = this->translate(parameter.GetLabel());
  // The default's text decides how many digits are shown: "0.125" gives 3 and "4.0" gives 1, while
  // "4" has no dot and gets 2.
  int decimals = decimalsOf(parameter.GetDefault());
  decimals = decimals < 0 ? 2 : decimals;
  const double value = read(parameter.GetDefault());
  if (!parameter.HasConstraints())
  {
    ctkDoubleSpinBox* widget = new ctkDoubleSpinBox;
    // Decimals and range are set before the value so that the default meets the final settings
    // instead of those of a new spin box.
    widget->setDecimals(decimals);
    widget->setDecimalsOption(ctkDoubleSpinBox::DecimalsByValue | ctkDoubleSpinBox::DecimalsByShortcuts);
    widget->setSingleStep(defaultStep);
    widget->setRange(-range, range);
    widget->setValue(value);
    if (singlePrecision)
    {
      this->addWrapper(new FloatWithoutConstraintsWidgetValueWrapper(name, label, widget));
    }
    else
    {
      this->addWrapper(new DoubleWithoutConstraintsWidgetValueWrapper(name, label, widget));
    }
    return widget;
  }
  const double minimum = parameter.GetMinimum().empty() ? -range : read(parameter.GetMinimum());
  const double maximum = parameter.GetMaximum().empty() ? range : read(parameter.GetMaximum());
  const double step = parameter.GetStep().empty() ? defaultStep : read(parameter.GetStep());
  // The finest of the four texts wins. With default "0.5", minimum "0", maximum "1" and step
  // "0.001" the count goes from 1 to 3; a text without a dot returns -1 and cannot lower it.
  for (const std::string* constraint : { &parameter.GetMinimum(), &parameter.GetMaximum(), &parameter.GetStep() })
  {
    decimals = std::max(decimals, decimalsOf(*constraint));
  }
  ctkSliderWidget* widget = new ctkSliderWidget;
  widget->setDecimals(decimals);
  // The option belongs to the spin box inside the slider widget, hence the detour through
  // spinBox().
  widget->spinBox()->setDecimalsOption(ctkDoubleSpinBox::DecimalsByValue | ctkDoubleSpinBox::DecimalsByShortcuts);
  widget->setSingleStep(step);
  widget->setTickInterval(step);
  widget->setRange(minimum, maximum);
  widget->setValue(value);
  if (singlePrecision)
  {
    this->addWrapper(new FloatWithConstraintsWidgetValueWrapper(name, label, widget));
  }
  else
  {
    this->addWrapper(new DoubleWithConstraintsWidgetValueWrapper(name, label, widget));
  }
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createFloatTagWidget(const ModuleParameter& parameter)
{
  return this->createRealTagWidget(parameter, true);
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createDoubleTagWidget(const ModuleParameter& parameter)
{
  return this->createRealTagWidget(parameter, false);
}

// Also serves the vector tags, whose values are edited as one line of text, and the output form of
// number, boolean and enumeration parameters.
QWidget* qTarnelCLIModuleUIHelperPrivate::createStringTagWidget(const ModuleParameter& parameter)
{
  QLineEdit* widget = new QLineEdit;
  widget->setText(text(parameter.GetDefault()));
  // Read-only affects typing alone. The line still has a wrapper, so updateUi() can show a result
  // the tool has written to the node.
  widget->setReadOnly(isOutputChannel(parameter));
  this->addWrapper(
    new StringWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

qKSDLNodeComboBox* qTarnelCLIModuleUIHelperPrivate::newNodeSelector(const ModuleParameter& parameter,
  const QStringList& nodeTypes, bool addEnabled)
{
  qKSDLNodeComboBox* widget = new qKSDLNodeComboBox;
  // createTransformTagWidget() passes an empty list and sets node types and base name itself
  // afterwards; the other callers get both here.
  if (!nodeTypes.isEmpty())
  {
    widget->setNodeTypes(nodeTypes);
  }
  widget->setNoneEnabled(isNoneEnabled(parameter));
  widget->setAddEnabled(addEnabled);
  widget->setRenameEnabled(true);
  if (!nodeTypes.isEmpty())
  {
    widget->setBaseName(this->translate(parameter.GetLabel()));
  }
  if (this->Panel)
  {
    // The scene is set once now and followed by the connection, since the panel may be given
    // another scene later. Without a panel the selector has no scene and lists no nodes.
    widget->setKSDLScene(this->Panel->ksdlScene());
    QObject::connect(this->Panel, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), widget, SLOT(setKSDLScene(vtkKSDLScene*)));
  }
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createPointTagWidget(const ModuleParameter& parameter)
{
  // Adding is allowed whatever the channel, unlike for images or tables: new points can be created
  // from the panel even for an input.
  qKSDLNodeComboBox* widget = this->newNodeSelector(parameter, QStringList() << "vtkKSDLMarkupsFiducialNode", true);
  this->addWrapper(
    new PointWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createPointFileTagWidget(const ModuleParameter& parameter)
{
  const QString type = text(parameter.GetType());
  QStringList nodeTypes;
  // "any" lists the five markup kinds by name. A single type such as "curve" goes through the
  // table, and an unknown or empty one falls back to fiducials.
  if (type == "any")
  {
    nodeTypes << "vtkKSDLMarkupsFiducialNode"
              << "vtkKSDLMarkupsLineNode"
              << "vtkKSDLMarkupsCurveNode"
              << "vtkKSDLMarkupsClosedCurveNode"
              << "vtkKSDLMarkupsAngleNode";
  }
  else
  {
    nodeTypes << nodeTypeFromMap(PointTypeAttributeToNodeType, type, "vtkKSDLMarkupsFiducialNode");
  }
  qKSDLNodeComboBox* widget = this->newNodeSelector(parameter, nodeTypes, true);
  // A stated type is meant literally, so classes derived from it are kept out of the selector.
  // With an empty type or "any" the selector's own setting stays.
  if (!type.isEmpty() && type != "any")
  {
    widget->setShowChildNodeTypes(false);
  }
  this->addWrapper(
    new PointFileWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createRegionTagWidget(const ModuleParameter& parameter)
{
  // Both a single region and a list of regions are accepted, so the wrapper has to deal with
  // either class.
  qKSDLNodeComboBox* widget = this->newNodeSelector(parameter,
    QStringList() << "vtkKSDLMarkupsROINode"
                  << "vtkKSDLROIListNode",
    true);
  this->addWrapper(
    new RegionWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createImageTagWidget(const ModuleParameter& parameter)
{
  // The check comes before any control or wrapper is created, so a rejected parameter leaves
  // nothing behind in the wrapper list.
  if (!checkChannel(parameter, "ImageTag"))
  {
    return nullptr;
  }
  const QString type = text(parameter.GetType());
  QStringList nodeTypes;
  bool sequenceFilter = false;
  if (type == "any")
  {
    nodeTypes << "vtkKSDLScalarVolumeNode"
              << "vtkKSDLLabelMapVolumeNode"
              << "vtkKSDLSegmentationNode"
              << "vtkKSDLVectorVolumeNode"
              << "vtkKSDLDiffusionTensorVolumeNode"
              << "vtkKSDLDiffusionWeightedVolumeNode";
  }
  else if (type == "scalar")
  {
    // Label maps are listed by name because child types are switched off below for a stated type.
    nodeTypes << "vtkKSDLScalarVolumeNode"
              << "vtkKSDLLabelMapVolumeNode";
  }
  else
  {
    const QString nodeType = nodeTypeFromMap(ImageTypeAttributeToNodeType, type, "vtkKSDLScalarVolumeNode");
    // A time series can be stored as a multi-volume or as a sequence, so both are offered. The
    // flag asks for the filter that is set once the selector exists.
    if (nodeType == "vtkKSDLMultiVolumeNode")
    {
      nodeTypes << "vtkKSDLMultiVolumeNode"
                << "vtkKSDLSequenceNode";
      sequenceFilter = true;
    }
    else if (nodeType == "vtkKSDLLabelMapVolumeNode")
    {
      // A segmentation can stand in for a label map, so asking for "label" offers both.
      nodeTypes << "vtkKSDLLabelMapVolumeNode"
                << "vtkKSDLSegmentationNode";
    }
    else
    {
      nodeTypes << nodeType;
    }
  }
  // An input has to be an existing node; creating a new one from the selector is offered for
  // outputs.
  qKSDLNodeComboBox* widget = this->newNodeSelector(parameter, nodeTypes, parameter.GetChannel() != "input");
  if (sequenceFilter)
  {
    // A sequence can hold any kind of node. The attribute limits the list to sequences whose items
    // are scalar volumes.
    widget->addAttribute("vtkKSDLSequenceNode", "DataNodeClassName", "vtkKSDLScalarVolumeNode");
  }
  if (!type.isEmpty() && type != "any")
  {
    widget->setShowChildNodeTypes(false);
  }
  this->addWrapper(
    new ImageWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createGeometryTagWidget(const ModuleParameter& parameter)
{
  if (!checkChannel(parameter, "GeometryTag"))
  {
    return nullptr;
  }
  QString nodeType = nodeTypeFromMap(GeometryTypeAttributeToNodeType, text(parameter.GetType()), "vtkKSDLModelNode");
  // Both flags must be "true": a tool that gathers several models in one argument works on a
  // hierarchy node, whatever type was stated. With one flag alone the type's class stays.
  if (parameter.GetMultipleText() == "true" && parameter.GetAggregate() == "true")
  {
    nodeType = "vtkKSDLModelHierarchyNode";
  }
  qKSDLNodeComboBox* widget =
    this->newNodeSelector(parameter, QStringList() << nodeType, parameter.GetChannel() != "input");
  this->addWrapper(
    new GeometryWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createTableTagWidget(const ModuleParameter& parameter)
{
  if (!checkChannel(parameter, "TableTag"))
  {
    return nullptr;
  }
  // The type "color" selects color nodes; other types, or none, give plain tables.
  const QString nodeType = nodeTypeFromMap(TableTypeAttributeToNodeType, text(parameter.GetType()), "vtkKSDLTableNode");
  qKSDLNodeComboBox* widget =
    this->newNodeSelector(parameter, QStringList() << nodeType, parameter.GetChannel() != "input");
  this->addWrapper(
    new TableWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createMeasurementTagWidget(const ModuleParameter& parameter)
{
  if (!checkChannel(parameter, "MeasurementTag"))
  {
    return nullptr;
  }
  // Measurements are stored in table nodes, and the type attribute is not consulted.
  qKSDLNodeComboBox* widget =
    this->newNodeSelector(parameter, QStringList() << "vtkKSDLTableNode", parameter.GetChannel() != "input");
  this->addWrapper(
    new MeasurementWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createTransformTagWidget(const ModuleParameter& parameter)
{
  if (!checkChannel(parameter, "TransformTag"))
  {
    return nullptr;
  }
  // The node types depend on whether new transforms may be created.
  const bool addEnabled = parameter.GetChannel() != "input";
  const QString nodeType =
    nodeTypeFromMap(TransformTypeAttributeToNodeType, text(parameter.GetType()), "vtkKSDLTransformNode");
  QStringList nodeTypes;
  // A new node needs a concrete class, so an output without a known type lists the specific
  // transform classes too. The same parameter as input lists just the general class, and "linear"
  // gives the linear class on either channel.
  if (nodeType == "vtkKSDLTransformNode" && addEnabled)
  {
    nodeTypes << "vtkKSDLTransformNode"
              << "vtkKSDLLinearTransformNode"
              << "vtkKSDLGridTransformNode"
              << "vtkKSDLBSplineTransformNode";
  }
  else
  {
    nodeTypes << nodeType;
  }
  qKSDLNodeComboBox* widget = this->newNodeSelector(parameter, QStringList(), addEnabled);
  // The types come after newNodeSelector(), which was given an empty list and so skipped both node
  // types and base name.
  widget->setNodeTypes(nodeTypes);
  widget->setBaseName(this->translate(parameter.GetLabel()));
  this->addWrapper(
    new TransformWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createDirectoryTagWidget(const ModuleParameter& parameter)
{
  ctkDirectoryButton* widget = new ctkDirectoryButton;
  widget->setCaption(QString("Select %1 ...").arg(text(parameter.GetName())));
  // Ignoring the width hint keeps a long folder path from widening the whole panel.
  widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  this->addWrapper(
    new DirectoryWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createFileTagWidget(const ModuleParameter& parameter)
{
  QStringList nameFilters;
  // The extensions are joined into one filter: ".nrrd" and ".nii" give "Compatible Files (*.nrrd
  // *.nii)", placed first. Without extensions only the filter for all files is offered.
  if (!parameter.GetFileExtensions().empty())
  {
    QStringList extensions;
    for (const std::string& extension : parameter.GetFileExtensions())
    {
      extensions << "*" + text(extension);
    }
    nameFilters << qTarnelCLIModuleUIHelper::tr("Compatible Files") + " (" + extensions.join(" ") + ")";
  }
  nameFilters << qTarnelCLIModuleUIHelper::tr("All Files") + " (*.*)";
  ctkPathLineEdit::Filters filters = ctkPathLineEdit::Files;
  if (isOutputChannel(parameter))
  {
    // The flag is added to the Files filter, so an output path has to be one that can be written
    // to.
    filters |= ctkPathLineEdit::Writable;
  }
  QWidget* container = new QWidget;
  QHBoxLayout* layout = new QHBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  ctkPathLineEdit* pathLineEdit = new ctkPathLineEdit(text(parameter.GetName()), nameFilters, filters, container);
  layout->addWidget(pathLineEdit);
  container->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // The wrapper watches the inner path editor, while the container is what the caller receives;
  // tool tip and object name therefore go on the container.
  this->addWrapper(
    new FileWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), pathLineEdit));
  return container;
}

QWidget* qTarnelCLIModuleUIHelperPrivate::createEnumerationTagWidget(const ModuleParameter& parameter)
{
  if (isOutputChannel(parameter))
  {
    return this->createStringTagWidget(parameter);
  }
  ButtonGroupWidgetWrapper* widget = new ButtonGroupWidgetWrapper;
  ctkFlowLayout* layout = new ctkFlowLayout(widget);
  widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
  for (const std::string& element : parameter.GetElements())
  {
    // The button shows the translated text but carries the original in the "EnumeratedValue"
    // property, so the value can be matched independently of the language.
    QRadioButton* button = new QRadioButton(this->translate(element), widget);
    layout->addWidget(button);
    // A default that equals none of the elements leaves all buttons unchecked.
    button->setChecked(element == parameter.GetDefault());
    button->setProperty("EnumeratedValue", text(element));
    // An id of -1 lets Qt assign one, so the id says nothing about the element's value.
    widget->buttonGroup()->addButton(button, -1);
  }
  this->addWrapper(
    new EnumerationWidgetValueWrapper(text(parameter.GetName()), this->translate(parameter.GetLabel()), widget));
  return widget;
}

//-----------------------------------------------------------------------------
qTarnelCLIModuleUIHelper::qTarnelCLIModuleUIHelper(qTarnelCLIModuleWidget* moduleWidget)
  : QObject(moduleWidget)
  , d_ptr(new qTarnelCLIModuleUIHelperPrivate(*this))
{
  Q_D(qTarnelCLIModuleUIHelper);
  // The tables have to be filled before the first control is created, as the create functions look
  // up node classes in them.
  qTarnelCLIModuleUIHelperPrivate::initializeMaps();
  d->Panel = moduleWidget;
}

qTarnelCLIModuleUIHelper::~qTarnelCLIModuleUIHelper() = default;

// Returns null for an unknown tag and for a node parameter whose channel is neither input nor
// output, so the caller has to test the result. Otherwise the control comes with a registered
// wrapper and bears the parameter's name.
QWidget* qTarnelCLIModuleUIHelper::createTagWidget(const ModuleParameter& parameter)
{
  Q_D(qTarnelCLIModuleUIHelper);
  const std::string& tag = parameter.GetTag();
  QWidget* widget = nullptr;
  if (tag == "integer")
    widget = d->createIntegerTagWidget(parameter);
  else if (tag == "boolean")
    widget = d->createBooleanTagWidget(parameter);
  else if (tag == "float")
    widget = d->createFloatTagWidget(parameter);
  else if (tag == "double")
    widget = d->createDoubleTagWidget(parameter);
  else if (tag == "string" || tag == "integer-vector" || tag == "float-vector" || tag == "double-vector" ||
           tag == "string-vector")
    widget = d->createStringTagWidget(parameter);
  else if (tag == "point")
    widget = d->createPointTagWidget(parameter);
  else if (tag == "pointfile")
    widget = d->createPointFileTagWidget(parameter);
  else if (tag == "region")
    widget = d->createRegionTagWidget(parameter);
  else if (tag == "image")
    widget = d->createImageTagWidget(parameter);
  else if (tag == "geometry")
    widget = d->createGeometryTagWidget(parameter);
  else if (tag == "table")
    widget = d->createTableTagWidget(parameter);
  else if (tag == "measurement")
    widget = d->createMeasurementTagWidget(parameter);
  else if (tag == "transform")
    widget = d->createTransformTagWidget(parameter);
  else if (tag == "directory")
    widget = d->createDirectoryTagWidget(parameter);
  else if (tag == "file")
    widget = d->createFileTagWidget(parameter);
  else if (tag == "string-enumeration" || tag == "integer-enumeration" || tag == "float-enumeration" ||
           tag == "double-enumeration")
    widget = d->createEnumerationTagWidget(parameter);
  if (widget)
  {
    // Set here once for all kinds of control. The object name is the parameter's untranslated
    // name, so a control can be found by it in any language.
    widget->setToolTip(d->translate(parameter.GetDescription()));
    widget->setObjectName(text(parameter.GetName()));
  }
  return widget;
}

// Stores a value in the node by the type of the variant. Booleans, integers and doubles go
// straight to their setter; text may be a node ID or plain text and is sorted out below.
void qTarnelCLIModuleUIHelper::setCommandLineModuleParameter(vtkKSDLCommandLineModuleNode* node, const QString& name,
  const QVariant& value)
{
  Q_D(qTarnelCLIModuleUIHelper);
  if (!node)
  {
    return;
  }
  const std::string parameterName = name.toUtf8().toStdString();
  switch (static_cast<int>(value.type()))
  {
    case QMetaType::Bool: node->SetParameterAsBool(parameterName, value.toBool()); return;
    case QMetaType::Int: node->SetParameterAsInt(parameterName, value.toInt()); return;
    case QMetaType::Double: node->SetParameterAsDouble(parameterName, value.toDouble()); return;
    case QMetaType::QString: break;
    // Other types, a float variant among them, are logged and not stored, so a wrapper's value()
    // has to return one of the four types above.
    default: qDebug() << "Unknown widget value type:" << value.type(); return;
  }
  const QString valueText = value.toString();
  // Node selectors deliver IDs such as "vtkKSDLModelNode4". The prefix marks a candidate, and the
  // scene lookup decides whether it really is a node.
  if (valueText.startsWith("vtkKSDL"))
  {
    vtkKSDLScene* scene = d->Panel ? d->Panel->ksdlScene() : nullptr;
    if (!scene)
    {
      qWarning() << "void qTarnelCLIModuleUIHelper::setCommandLineModuleParameter(vtkKSDLCommandLineModuleNode *, "
                    "const QString &, const QVariant &)"
                 << "cannot set node by ID, scene is not set";
    }
    else
    {
      vtkKSDLNode* referenced = scene->GetNodeByID(valueText.toUtf8().constData());
      if (referenced)
      {
        node->SetParameterAsNode(parameterName, referenced);
        return;
      }
    }
  }
  // Reached by plain text and by an ID that could not be looked up for lack of a scene or of such
  // a node; the text itself is then stored, so the value is not lost.
  node->SetParameterAsString(parameterName, valueText.toUtf8().toStdString());
}

void qTarnelCLIModuleUIHelper::updateKSDLCommandLineModuleNode(vtkKSDLCommandLineModuleNode* node)
{
  Q_D(qTarnelCLIModuleUIHelper);
  Q_ASSERT(node);
  if (!node)
  {
    return;
  }
  // All changes are gathered into one notification. EndModify() gets the earlier state back, so a
  // caller that has already started its own batch is not cut short.
  const int wasModifying = node->StartModify();
  for (const QPointer<qTarnelWidgetValueWrapper>& wrapper : d->WidgetValueWrappers)
  {
    // A null entry belongs to a wrapper that has been deleted; its parameter keeps the value it
    // has in the node.
    if (wrapper)
    {
      this->setCommandLineModuleParameter(node, wrapper->name(), wrapper->value());
    }
  }
  node->EndModify(wasModifying);
}

void qTarnelCLIModuleUIHelper::updateUi(vtkKSDLCommandLineModuleNode* node)
{
  Q_D(qTarnelCLIModuleUIHelper);
  for (const QPointer<qTarnelWidgetValueWrapper>& wrapper : d->WidgetValueWrappers)
  {
    // The control is reached as the wrapper's parent, so a wrapper whose parent is not a widget is
    // left as it is.
    QWidget* widget = wrapper ? qobject_cast<QWidget*>(wrapper->parent()) : nullptr;
    if (widget)
    {
      // Without a node the controls are greyed out but keep what they show, because the function
      // returns before any value is written.
      widget->setEnabled(node != nullptr);
    }
  }
  if (!node)
  {
    return;
  }
  for (const QPointer<qTarnelWidgetValueWrapper>& wrapper : d->WidgetValueWrappers)
  {
    if (wrapper)
    {
      // Values travel as text in this direction, whatever their type; the wrapper turns the text
      // back into its control's state.
      wrapper->setValue(QString::fromUtf8(node->GetParameterAsString(wrapper->name().toUtf8().toStdString()).c_str()));
    }
  }
}

void qTarnelCLIModuleUIHelper::setValue(const QString& name, const QVariant& value)
{
  Q_D(qTarnelCLIModuleUIHelper);
  for (const QPointer<qTarnelWidgetValueWrapper>& wrapper : d->WidgetValueWrappers)
  {
    // The loop does not stop at the first match, so all controls sharing the name get the value.
    // An unknown name changes nothing.
    if (wrapper && wrapper->name() == name)
    {
      wrapper->setValue(value.toString());
    }
  }
}

void qTarnelCLIModuleUIHelper::onValueChanged()
{
  // sender() is set only while a signal is being delivered, so a direct call finds no wrapper and
  // returns without emitting.
  qTarnelWidgetValueWrapper* wrapper = qobject_cast<qTarnelWidgetValueWrapper*>(this->sender());
  if (!wrapper)
  {
    return;
  }
  emit this->valueChanged(wrapper->name(), wrapper->value());
}
