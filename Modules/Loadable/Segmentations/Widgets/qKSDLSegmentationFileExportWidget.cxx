/*
 * Builds the panel that exports one segmentation node to files, keeps its controls in step with
 * that node and with the user settings, and runs the export. The private object creates the
 * controls and holds the node weakly; public slots do the work through it. Choosing a format
 * decides which options can be edited, since surface meshes and labelmaps use different ones. An
 * export first saves the options, then collects the segment IDs, and calls the module logic for
 * meshes or labelmaps. The labelmap path may open a question, so objects are checked again after
 * it closes. Completion is signalled at the end.
 */
#include "qKSDLSegmentationFileExportWidget.h"

#include "SegmentationWidgetsUserSettings.h"

#include <qTarnelCoreApplication.h>
#include <vtkTarnelSegmentationsModuleLogic.h>

#include <qKSDLNodeComboBox.h>

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLEventIds.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLVolumeNode.h>

#include <ctkDirectoryButton.h>
#include <ctkDoubleSpinBox.h>
#include <ctkMessageBox.h>

#include <vtkCommand.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkWeakPointer.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

//----------------------------------------------------------------------------
class Ui_qKSDLSegmentationFileExportWidget
{
public:
  // The controls below are created by setupUi as children of the widget passed to it, so Qt
  // deletes them with that widget; nothing here may delete them. They are null until setupUi has
  // run.
  ctkDirectoryButton* DestinationFolderButton = nullptr;
  QToolButton* ShowDestinationFolderButton = nullptr;
  QCheckBox* VisibleSegmentsOnlyCheckBox = nullptr;
  qKSDLNodeComboBox* ReferenceVolumeComboBox = nullptr;
  QComboBox* FileFormatComboBox = nullptr;
  // The two merge boxes share one grid cell. setFileFormat shows the STL box for STL and the OBJ
  // box for the other formats.
  QCheckBox* MergeIntoSingleOBJFileCheckBox = nullptr;
  QCheckBox* MergeIntoSingleSTLFileCheckBox = nullptr;
  ctkDoubleSpinBox* SizeScaleSpinBox = nullptr;
  QComboBox* CoordinateSystemComboBox = nullptr;
  QCheckBox* UseCompressionCheckBox = nullptr;
  QCheckBox* UseColorTableValuesCheckBox = nullptr;
  qKSDLNodeComboBox* ColorTableNodeSelector = nullptr;
  QCheckBox* ShowDestinationFolderOnExportCompleteCheckBox = nullptr;
  QPushButton* ExportToFilesButton = nullptr;

  // Creates the controls, puts them in a two-column grid with labels on the left, and sets their
  // start values. It makes no connection to the widget's own slots; init does that afterwards, so
  // the start values set here do not trigger them.
  void setupUi(qKSDLWidget* widget)
  {
    const char* context = "qKSDLSegmentationFileExportWidget";
    // This class is no QObject and has no tr() of its own, so texts are looked up through the
    // application under the widget's class name as context. Changing the context string would
    // detach the texts from existing translations.
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    widget->setObjectName("qKSDLSegmentationFileExportWidget");
    widget->setWindowTitle(tr("qKSDLSegmentationFileExportWidget"));
    QGridLayout* grid = new QGridLayout(widget);
    grid->setSpacing(4);
    grid->setContentsMargins(4, 4, 4, 4);
    // Makes a check box with the given object name and start state. A null toolTip is allowed and
    // leaves the box without one, as for the compression box.
    auto checkBox = [&](const char* name, bool checked, const char* toolTip) {
      QCheckBox* box = new QCheckBox(widget);
      box->setObjectName(name);
      box->setChecked(checked);
      if (toolTip)
      {
        box->setToolTip(tr(toolTip));
      }
      return box;
    };
    // Makes a node selector limited to one node type. The user may pick a node or none, but can
    // neither create nor remove nodes from here, so exporting does not edit the scene through
    // these lists.
    auto selector = [&](const char* name, const char* nodeType) {
      qKSDLNodeComboBox* combo = new qKSDLNodeComboBox(widget);
      combo->setObjectName(name);
      combo->setNodeTypes(QStringList() << nodeType);
      combo->setNoneEnabled(true);
      combo->setAddEnabled(false);
      combo->setRemoveEnabled(false);
      return combo;
    };

    grid->addWidget(new QLabel(tr("Destination folder: "), widget), 2, 0);
    QHBoxLayout* folder = new QHBoxLayout();
    this->DestinationFolderButton = new ctkDirectoryButton(widget);
    this->DestinationFolderButton->setObjectName("DestinationFolderButton");
    this->DestinationFolderButton->setFocusPolicy(Qt::TabFocus);
    folder->addWidget(this->DestinationFolderButton);
    this->ShowDestinationFolderButton = new QToolButton(widget);
    this->ShowDestinationFolderButton->setObjectName("ShowDestinationFolderButton");
    this->ShowDestinationFolderButton->setIcon(QIcon(":/Icons/Go.png"));
    this->ShowDestinationFolderButton->setToolTip(tr("Browse to destination folder"));
    folder->addWidget(this->ShowDestinationFolderButton);
    grid->addLayout(folder, 2, 1);

    grid->addWidget(new QLabel(tr("Visible segments only: "), widget), 3, 0);
    this->VisibleSegmentsOnlyCheckBox =
      checkBox("VisibleSegmentsOnlyCheckBox", false, "Only export those segments that are currently visible.");
    grid->addWidget(this->VisibleSegmentsOnlyCheckBox, 3, 1);

    grid->addWidget(new QLabel(tr("Reference volume:"), widget), 4, 0);
    this->ReferenceVolumeComboBox = selector("ReferenceVolumeComboBox", "vtkKSDLVolumeNode");
    grid->addWidget(this->ReferenceVolumeComboBox, 4, 1);

    grid->addWidget(new QLabel(tr("File format:"), widget), 5, 0);
    this->FileFormatComboBox = new QComboBox(widget);
    this->FileFormatComboBox->setObjectName("FileFormatComboBox");
    // These texts are also values: setFileFormat and exportToFiles compare them, and the settings
    // store them. They are therefore left untranslated, and a renamed entry must be changed in
    // those places too. The first item, STL, becomes current when the empty list is filled.
    this->FileFormatComboBox->addItems(QStringList() << "STL"
                                                     << "OBJ"
                                                     << "NRRD"
                                                     << "NIFTI");
    grid->addWidget(this->FileFormatComboBox, 5, 1);

    grid->addWidget(new QLabel(tr("Merge into single file:"), widget), 7, 0);
    QHBoxLayout* merge = new QHBoxLayout();
    this->MergeIntoSingleOBJFileCheckBox = checkBox("MergeIntoSingleOBJFileCheckBox", true,
      "Export all segments to a single OBJ file. It is always enabled for OBJ files, as segments can be "
      "distinguished based on their material.");
    this->MergeIntoSingleOBJFileCheckBox->setEnabled(false);
    merge->addWidget(this->MergeIntoSingleOBJFileCheckBox);
    this->MergeIntoSingleSTLFileCheckBox =
      checkBox("MergeIntoSingleSTLFileCheckBox", false, "Export all segments to a single output STL file.");
    merge->addWidget(this->MergeIntoSingleSTLFileCheckBox);
    grid->addLayout(merge, 7, 1);

    grid->addWidget(new QLabel(tr("Size scale:"), widget), 9, 0);
    this->SizeScaleSpinBox = new ctkDoubleSpinBox(widget);
    this->SizeScaleSpinBox->setObjectName("SizeScaleSpinBox");
    this->SizeScaleSpinBox->setDecimals(3);
    this->SizeScaleSpinBox->setDecimalsOption(ctkDoubleSpinBox::DecimalsOptions(3));
    this->SizeScaleSpinBox->setMinimum(0.000001);
    this->SizeScaleSpinBox->setMaximum(1000000);
    this->SizeScaleSpinBox->setSingleStep(0.1);
    this->SizeScaleSpinBox->setValue(1.0);
    this->SizeScaleSpinBox->setToolTip(tr("Adjust the exported model size. Point coordinates in the exported model "
                                          "will be multiplied by this number. By default Tarnel uses millimeter unit "
                                          "for coordinates."));
    grid->addWidget(this->SizeScaleSpinBox, 9, 1);

    grid->addWidget(new QLabel(tr("Coordinate system: "), widget), 10, 0);
    this->CoordinateSystemComboBox = new QComboBox(widget);
    this->CoordinateSystemComboBox->setObjectName("CoordinateSystemComboBox");
    // The text is stored in the settings and compared with "LPS" on a mesh export, so it is not
    // translated either. LPS comes first and is thus the start value.
    this->CoordinateSystemComboBox->addItems(QStringList() << "LPS"
                                                           << "RAS");
    this->CoordinateSystemComboBox->setToolTip(
      tr("Output model XYZ axes are mapped to LPS (left-posterior-superior) or RAS (right-anterior-superior) patient "
         "axis directions. LPS is used more commonly."));
    grid->addWidget(this->CoordinateSystemComboBox, 10, 1);

    grid->addWidget(new QLabel(tr("Use compression:"), widget), 11, 0);
    this->UseCompressionCheckBox = checkBox("UseCompressionCheckBox", false, nullptr);
    grid->addWidget(this->UseCompressionCheckBox, 11, 1);

    grid->addWidget(new QLabel(tr("Use color table values:"), widget), 12, 0);
    QHBoxLayout* colors = new QHBoxLayout();
    this->UseColorTableValuesCheckBox = checkBox("UseColorTableValuesCheckBox", false, nullptr);
    colors->addWidget(this->UseColorTableValuesCheckBox);
    this->ColorTableNodeSelector = selector("ColorTableNodeSelector", "vtkKSDLColorTableNode");
    colors->addWidget(this->ColorTableNodeSelector);
    grid->addLayout(colors, 12, 1);

    grid->addWidget(new QLabel(tr("Show destination folder:"), widget), 13, 0);
    this->ShowDestinationFolderOnExportCompleteCheckBox = checkBox("ShowDestinationFolderOnExportCompleteCheckBox",
      true, "Open destination folder when export is completed.");
    grid->addWidget(this->ShowDestinationFolderOnExportCompleteCheckBox, 13, 1);

    this->ExportToFilesButton = new QPushButton(tr("Export"), widget);
    this->ExportToFilesButton->setObjectName("ExportToFilesButton");
    grid->addWidget(this->ExportToFilesButton, 15, 0, 1, 2);

    // The calls form a chain in which each one starts from the control that ended the one before:
    // folder, browse button, format, scale, coordinate system, export. A control added to the
    // chain has to be linked on both sides.
    QWidget::setTabOrder(this->DestinationFolderButton, this->ShowDestinationFolderButton);
    QWidget::setTabOrder(this->ShowDestinationFolderButton, this->FileFormatComboBox);
    QWidget::setTabOrder(this->FileFormatComboBox, this->SizeScaleSpinBox);
    QWidget::setTabOrder(this->SizeScaleSpinBox, this->CoordinateSystemComboBox);
    QWidget::setTabOrder(this->CoordinateSystemComboBox, this->ExportToFilesButton);

    // Both node selectors take their scene from the widget's scene signal, so a caller has to set
    // the scene on the widget alone.
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ReferenceVolumeComboBox,
      SLOT(setKSDLScene(vtkKSDLScene*)));
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ColorTableNodeSelector,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }
};

//----------------------------------------------------------------------------
class qKSDLSegmentationFileExportWidgetPrivate : public Ui_qKSDLSegmentationFileExportWidget
{
  Q_DECLARE_PUBLIC(qKSDLSegmentationFileExportWidget);

protected:
  // Back pointer to the widget that owns this object; it is set once and not owned.
  qKSDLSegmentationFileExportWidget* const q_ptr;

public:
  // Stores the address of the widget and nothing more. The widget is still being constructed at
  // this moment and its d_ptr is not set yet, so work that calls back into the widget belongs in
  // init.
  qKSDLSegmentationFileExportWidgetPrivate(qKSDLSegmentationFileExportWidget& object)
    : q_ptr(&object)
  {
  }
  // Completes the set-up once d_ptr is valid. It must run from the body of the widget's
  // constructor, because updateWidgetFromSettings reaches this object through d_ptr.
  void init();
  /// Selects the node's labelmap export colour table (none without a node).
  void showColorTable();
  /// Selects the node the reference image geometry was taken from.
  void showReferenceVolume();

  // Weak, so the widget does not keep the node alive. The pointer turns null when the node is
  // deleted, which is why the slots test it before each use instead of relying on an earlier
  // check.
  vtkWeakPointer<vtkKSDLSegmentationNode> SegmentationNode;
  // Prefix of the entries in the user settings, as in key + "/FileFormat". While it is empty,
  // options are neither read nor written.
  QString SettingsKey;
};

void qKSDLSegmentationFileExportWidgetPrivate::init()
{
  Q_Q(qKSDLSegmentationFileExportWidget);
  this->setupUi(q);
  // Stays disabled until setSegmentationNode receives a node, as there is nothing to export before
  // that.
  q->setEnabled(false);
  QObject::connect(this->ExportToFilesButton, SIGNAL(clicked()), q, SLOT(exportToFiles()));
  QObject::connect(this->ShowDestinationFolderButton, SIGNAL(clicked()), q, SLOT(showDestinationFolder()));
  QObject::connect(this->FileFormatComboBox, SIGNAL(currentTextChanged(QString)), q, SLOT(setFileFormat(QString)));
  QObject::connect(this->ColorTableNodeSelector, SIGNAL(currentNodeIDChanged(QString)), q,
    SLOT(setColorNodeID(QString)));
  // toggled also fires when the box is changed from code, so the selector's enabled state follows
  // both the user and the program.
  QObject::connect(this->UseColorTableValuesCheckBox, SIGNAL(toggled(bool)), q, SLOT(setUseLabelsFromColorNode(bool)));
  // Comes after the connections so that a format change made while loading reaches setFileFormat.
  // The settings key is still empty here, so the call returns at once; the options are loaded when
  // setSettingsKey provides a key.
  q->updateWidgetFromSettings();
}

void qKSDLSegmentationFileExportWidgetPrivate::showColorTable()
{
  // A changed selection comes back through currentNodeIDChanged to setColorNodeID, which ignores
  // it when there is no node or when the node already has that ID.
  this->ColorTableNodeSelector->setCurrentNode(
    this->SegmentationNode ? this->SegmentationNode->GetLabelmapConversionColorTableNode() : nullptr);
}

void qKSDLSegmentationFileExportWidgetPrivate::showReferenceVolume()
{
  // Precondition: SegmentationNode is not null. Both callers test it first.
  this->ReferenceVolumeComboBox->setCurrentNode(
    this->SegmentationNode->GetNodeReference(vtkKSDLSegmentationNode::GetReferenceImageGeometryReferenceRole()));
}

//----------------------------------------------------------------------------
qKSDLSegmentationFileExportWidget::qKSDLSegmentationFileExportWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentationFileExportWidgetPrivate(*this))
{
  Q_D(qKSDLSegmentationFileExportWidget);
  d->init();
}

// Defined here and not in the header because QScopedPointer needs the complete private class to
// delete it, and the header only declares that class.
qKSDLSegmentationFileExportWidget::~qKSDLSegmentationFileExportWidget() = default;

//----------------------------------------------------------------------------
void qKSDLSegmentationFileExportWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLSegmentationFileExportWidget);
  this->Superclass::setKSDLScene(scene);
  // Selects the table again after the base class has taken the new scene, so that the selector
  // shows the node's table from the current scene and not what was left from the previous one.
  d->showColorTable();
}

void qKSDLSegmentationFileExportWidget::setSegmentationNode(vtkKSDLNode* node)
{
  // Accepts a node of any type, for example from a generic selector. A node that is no
  // segmentation casts to null and clears the widget. The cast type picks the other overload, so
  // this does not call itself.
  this->setSegmentationNode(vtkKSDLSegmentationNode::SafeDownCast(node));
}

void qKSDLSegmentationFileExportWidget::setSegmentationNode(vtkKSDLSegmentationNode* node)
{
  Q_D(qKSDLSegmentationFileExportWidget);
  // Taken before the member is overwritten, as it is needed both to disconnect the old node and to
  // tell below whether the node really changed. It is null if the old node has been deleted.
  vtkKSDLSegmentationNode* previous = d->SegmentationNode;
  this->qvtkReconnect(previous, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(previous, node, vtkKSDL::SegmentationReferenceImageGeometryChangedEvent, this,
    SLOT(onSegmentationReferenceImageGeometryChanged()));
  // Must precede showColorTable. That call can change the selector, which calls setColorNodeID;
  // with the old node still stored, the new node's table would be written into the old one.
  d->SegmentationNode = node;
  this->setEnabled(node != nullptr);
  d->showColorTable();
  // The reference volume is selected only for a newly set node. Setting the same node again leaves
  // the user's choice in the selector, and the null test meets the precondition of
  // showReferenceVolume.
  if (node && node != previous)
  {
    d->showReferenceVolume();
  }
}

vtkKSDLSegmentationNode* qKSDLSegmentationFileExportWidget::segmentationNode() const
{
  Q_D(const qKSDLSegmentationFileExportWidget);
  return d->SegmentationNode;
}

QString qKSDLSegmentationFileExportWidget::segmentationNodeID() const
{
  Q_D(const qKSDLSegmentationFileExportWidget);
  return d->SegmentationNode && d->SegmentationNode->GetID() ? QString(d->SegmentationNode->GetID()) : QString("");
}

QString qKSDLSegmentationFileExportWidget::settingsKey() const
{
  Q_D(const qKSDLSegmentationFileExportWidget);
  return d->SettingsKey;
}

void qKSDLSegmentationFileExportWidget::setSettingsKey(QString key)
{
  Q_D(qKSDLSegmentationFileExportWidget);
  // The options shown are replaced by those stored under the new key. They are not saved under the
  // old key first; a caller who wants that calls updateSettingsFromWidget before.
  d->SettingsKey = key;
  this->updateWidgetFromSettings();
}

void qKSDLSegmentationFileExportWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLSegmentationFileExportWidget);
  // Runs on each modified event of the node and refreshes the colour table alone. The reference
  // volume follows its own event, so an unrelated change to the node does not overwrite a volume
  // the user has picked for the export.
  d->showColorTable();
}

void qKSDLSegmentationFileExportWidget::onSegmentationReferenceImageGeometryChanged()
{
  Q_D(qKSDLSegmentationFileExportWidget);
  if (d->SegmentationNode)
  {
    d->showReferenceVolume();
  }
}

//----------------------------------------------------------------------------
void qKSDLSegmentationFileExportWidget::setFileFormat(const QString& formatStr)
{
  Q_D(qKSDLSegmentationFileExportWidget);
  // Sorts the format into mesh or labelmap. "STL" gives stl and model true: scale, coordinate
  // system and the STL merge box can be used, the labelmap options cannot. "NRRD" gives both
  // false: reference volume, compression and colour table become available and the mesh options
  // are greyed out.
  const bool stl = formatStr == "STL";
  const bool model = stl || formatStr == "OBJ";
  d->MergeIntoSingleSTLFileCheckBox->setVisible(stl);
  d->MergeIntoSingleSTLFileCheckBox->setEnabled(model);
  d->MergeIntoSingleOBJFileCheckBox->setVisible(!stl);
  d->MergeIntoSingleOBJFileCheckBox->setEnabled(model);
  d->CoordinateSystemComboBox->setEnabled(model);
  d->SizeScaleSpinBox->setEnabled(model);
  d->ReferenceVolumeComboBox->setEnabled(!model);
  d->UseCompressionCheckBox->setEnabled(!model);
  d->UseColorTableValuesCheckBox->setEnabled(!model);
  // Needs both conditions: with NRRD and the box unchecked the selector stays disabled. Greying
  // out the box keeps its check mark, so going from NRRD to STL and back restores the selector as
  // it was.
  d->ColorTableNodeSelector->setEnabled(!model && d->UseColorTableValuesCheckBox->isChecked());
}

void qKSDLSegmentationFileExportWidget::setColorNodeID(const QString& colorNodeID)
{
  Q_D(qKSDLSegmentationFileExportWidget);
  if (!d->SegmentationNode)
  {
    return;
  }
  // An unchanged ID is not written back. This ends the circle in which a write modifies the node,
  // the modified event calls showColorTable, and the selector reports the same ID here again.
  const char* current = d->SegmentationNode->GetLabelmapConversionColorTableNodeID();
  if (colorNodeID == QString(current ? current : ""))
  {
    return;
  }
  // The temporary byte array lives until the end of this statement, so the pointer is valid during
  // the call but must not be kept in a variable.
  d->SegmentationNode->SetLabelmapConversionColorTableNodeID(colorNodeID.toUtf8().constData());
}

void qKSDLSegmentationFileExportWidget::setUseLabelsFromColorNode(bool)
{
  Q_D(qKSDLSegmentationFileExportWidget);
  // Reads the state of the box instead of the argument, because the box can be checked while a
  // mesh format has disabled it; the selector must stay disabled then.
  d->ColorTableNodeSelector->setEnabled(
    d->UseColorTableValuesCheckBox->isEnabled() && d->UseColorTableValuesCheckBox->isChecked());
}

//----------------------------------------------------------------------------
void qKSDLSegmentationFileExportWidget::updateWidgetFromSettings()
{
  Q_D(qKSDLSegmentationFileExportWidget);
  if (d->SettingsKey.isEmpty())
  {
    return;
  }
  SegmentationWidgetsUserSettings settings;
  const QString key = d->SettingsKey;
  const QString format = settings->value(key + "/FileFormat", "STL").toString();
  // Looks for the whole text with matching case, so the stored value has to be spelled exactly
  // like the list entry.
  d->FileFormatComboBox->setCurrentIndex(
    d->FileFormatComboBox->findText(format, Qt::MatchExactly | Qt::MatchCaseSensitive));
  // Called directly because the combo box signals only a change of text. If STL is current and STL
  // is stored, no signal comes and the options would not be adapted to the format. When the text
  // does change, the slot runs twice with the same result.
  this->setFileFormat(format);
  const QString folder = settings->value(key + "/DestinationFolder", ".").toString();
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // The counterpart of the conversion in updateSettingsFromWidget; the two must stay a pair, or a
  // saved folder would come back as another one. Without an application object a relative folder
  // is resolved against the current working directory.
  d->DestinationFolderButton->setDirectory(app ? app->toTarnelHomeAbsolutePath(folder) : QDir(folder).absolutePath());
  d->VisibleSegmentsOnlyCheckBox->setChecked(settings->value(key + "/VisibleSegmentsOnly", false).toBool());
  // One stored flag sets both merge boxes, so they agree after loading. Saving takes it from the
  // STL box.
  const bool merge = settings->value(key + "/MergeIntoSingleFile", false).toBool();
  d->MergeIntoSingleSTLFileCheckBox->setChecked(merge);
  d->MergeIntoSingleOBJFileCheckBox->setChecked(merge);
  d->SizeScaleSpinBox->setValue(settings->value(key + "/SizeScale", 1.0).toDouble());
  d->ShowDestinationFolderOnExportCompleteCheckBox->setChecked(
    settings->value(key + "/ShowDestinationFolderOnExportComplete", true).toBool());
  const QString coordinates = settings->value(key + "/CoordinateSystem", "LPS").toString();
  d->CoordinateSystemComboBox->setCurrentIndex(
    d->CoordinateSystemComboBox->findText(coordinates, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void qKSDLSegmentationFileExportWidget::updateSettingsFromWidget()
{
  Q_D(qKSDLSegmentationFileExportWidget);
  if (d->SettingsKey.isEmpty())
  {
    return;
  }
  SegmentationWidgetsUserSettings settings;
  const QString key = d->SettingsKey;
  // Entry names and value types have to match those read in updateWidgetFromSettings; a name
  // changed on one side only would make the option fall back to its default at each load.
  settings->setValue(key + "/FileFormat", d->FileFormatComboBox->currentText());
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  const QString folder = d->DestinationFolderButton->directory();
  settings->setValue(key + "/DestinationFolder", app ? app->toTarnelHomeRelativePath(folder) : folder);
  settings->setValue(key + "/VisibleSegmentsOnly", d->VisibleSegmentsOnlyCheckBox->isChecked());
  settings->setValue(key + "/MergeIntoSingleFile", d->MergeIntoSingleSTLFileCheckBox->isChecked());
  settings->setValue(key + "/SizeScale", d->SizeScaleSpinBox->value());
  settings->setValue(key + "/ShowDestinationFolderOnExportComplete",
    d->ShowDestinationFolderOnExportCompleteCheckBox->isChecked());
  settings->setValue(key + "/CoordinateSystem", d->CoordinateSystemComboBox->currentText());
}

//----------------------------------------------------------------------------
void qKSDLSegmentationFileExportWidget::showDestinationFolder()
{
  Q_D(qKSDLSegmentationFileExportWidget);
  // Only an existing folder is opened: a stored value naming a file or a
  // program is never handed to the desktop.
  const QString folder = d->DestinationFolderButton->directory();
  if (!QFileInfo(folder).isDir())
  {
    qWarning().noquote().nospace() << Q_FUNC_INFO << ": " << folder << " is not a folder";
    return;
  }
  // The path is made absolute first, since a file URL built from a relative path would not
  // identify the folder.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()));
}

void qKSDLSegmentationFileExportWidget::exportToFiles()
{
  Q_D(qKSDLSegmentationFileExportWidget);
  // A raw pointer, good only until an event loop runs. After the crop question the code goes back
  // to the weak SegmentationNode.
  vtkKSDLSegmentationNode* node = d->SegmentationNode;
  if (!node)
  {
    qWarning().noquote().nospace() << Q_FUNC_INFO << ": No segmentation node to export";
    return;
  }
  // Override cursors form a stack, so every way out from here on has to call restoreOverrideCursor
  // once, or the busy cursor would remain for the whole application.
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  // Saved before the export starts, so the chosen options are kept even if the user cancels or the
  // export fails.
  this->updateSettingsFromWidget();

  // Stays null unless only visible segments are wanted and the node has a segmentation display
  // node. With both given, the list holds the visible segments and is empty if none is visible,
  // which is not the same as null.
  vtkSmartPointer<vtkStringArray> segmentIDs;
  vtkKSDLSegmentationDisplayNode* displayNode = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  if (d->VisibleSegmentsOnlyCheckBox->isChecked() && displayNode)
  {
    segmentIDs = vtkSmartPointer<vtkStringArray>::New();
    displayNode->GetVisibleSegmentIDs(segmentIDs);
  }
  const bool merge = d->MergeIntoSingleSTLFileCheckBox->isChecked();
  const QString format = d->FileFormatComboBox->currentText();
  const QString upper = format.toUpper();
  // The std::string copies the UTF-8 bytes, so it outlives the temporary array and remains usable
  // after the widget's controls have changed or gone.
  const std::string folder = d->DestinationFolderButton->directory().toUtf8().constData();
  bool exported = true;
  if (upper == "STL" || upper == "OBJ")
  {
    exported = vtkTarnelSegmentationsModuleLogic::ExportSegmentsClosedSurfaceRepresentationToFiles(folder, node,
      segmentIDs, format.toUtf8().constData(), d->CoordinateSystemComboBox->currentText() == "LPS",
      d->SizeScaleSpinBox->value(), merge);
  }
  else if (upper == "NRRD" || upper == "NIFTI")
  {
    // NRRD passes its own name as the extension. NIFTI is replaced by the file ending, which also
    // carries the compression: "nii.gz" with the box checked, "nii" without.
    std::string extension = format.toUtf8().constData();
    const bool compression = d->UseCompressionCheckBox->isChecked();
    if (format == "NIFTI")
    {
      extension = compression ? "nii.gz" : "nii";
    }
    // Colour table and reference volume are held weakly because the question below runs an event
    // loop in which either can be deleted; a raw pointer would then dangle.
    vtkWeakPointer<vtkKSDLColorTableNode> colorTable =
      d->UseColorTableValuesCheckBox->isChecked()
        ? vtkKSDLColorTableNode::SafeDownCast(d->ColorTableNodeSelector->currentNode())
        : nullptr;
    vtkWeakPointer<vtkKSDLVolumeNode> referenceVolume =
      vtkKSDLVolumeNode::SafeDownCast(d->ReferenceVolumeComboBox->currentNode());
    // Recorded before the question, as a null colorTable is ambiguous afterwards: it could mean
    // that no table was chosen or that the chosen one was deleted. Only the second case stops the
    // export.
    const bool withColorTable = colorTable != nullptr;
    if (referenceVolume &&
        vtkTarnelSegmentationsModuleLogic::IsEffectiveExentOutsideReferenceVolume(referenceVolume, node, segmentIDs))
    {
      // Parentless: the widget may go while the question is open.
      ctkMessageBox box;
      box.setWindowTitle(tr("Exporting may erase data"));
      box.setIcon(QMessageBox::Warning);
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDontShowAgainVisible(true);
      box.setDontShowAgainSettingsKey("Segmentations/AlwaysCropDuringSegmentationFileExport");
      box.setText(tr("The current segmentation does not completely fit into the new geometry.\nDo you want to "
                     "crop the segmentation?\n"));
      // Turns null if the widget is destroyed while the question is open. In that case neither
      // this nor d may be touched, so the branch below only restores the application's cursor and
      // returns.
      QPointer<qKSDLSegmentationFileExportWidget> guard(this);
      const int answer = box.exec();
      if (!guard)
      {
        QApplication::restoreOverrideCursor();
        return;
      }
      if (answer != QMessageBox::Ok || !d->SegmentationNode)
      {
        QApplication::restoreOverrideCursor();
        return;
      }
      // The question ran an event loop: a chosen node that left the scene
      // meanwhile is not used, and the export does not go on without it.
      vtkKSDLScene* scene = d->SegmentationNode->GetScene();
      // Catches two cases: a deleted node, whose weak pointer is null, and a node still alive but
      // removed from the scene, whose scene differs from that of the segmentation.
      if (!referenceVolume || referenceVolume->GetScene() != scene ||
          (withColorTable && (!colorTable || colorTable->GetScene() != scene)))
      {
        qWarning().noquote().nospace() << Q_FUNC_INFO
                                       << ": The reference volume or the colour table left the scene, nothing exported";
        QApplication::restoreOverrideCursor();
        return;
      }
    }
    exported = vtkTarnelSegmentationsModuleLogic::ExportSegmentsBinaryLabelmapRepresentationToFiles(folder,
      d->SegmentationNode, segmentIDs, extension, compression, referenceVolume, 5, colorTable);
  }
  // Done before any message or folder is shown, so the user does not face a dialog with a busy
  // cursor.
  QApplication::restoreOverrideCursor();

  // The segmentation is tested again for its name because it may be gone by now. The three texts
  // are filled in by one arg call, so a "%2" inside a segmentation name is not taken for a
  // placeholder. The return skips exportToFilesDone.
  if (!exported)
  {
    // A failed export is no completion: the user is told, and the folder is
    // not opened.
    QMessageBox::warning(this, tr("Export failed"),
      tr("Failed to export the segments of %1 to %2 files in %3.")
        .arg(QString::fromUtf8(d->SegmentationNode ? d->SegmentationNode->GetName() : ""), format,
          QString::fromStdString(folder)));
    return;
  }
  if (d->ShowDestinationFolderOnExportCompleteCheckBox->isChecked())
  {
    this->showDestinationFolder();
  }
  // Emitted last: a directly connected slot runs inside this statement and may change or close the
  // panel, and no member is used after it.
  emit exportToFilesDone();
}
