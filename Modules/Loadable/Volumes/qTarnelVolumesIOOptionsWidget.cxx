/*
 * Builds a row of controls for loading volume files and mirrors their state into the IO properties
 * handed to the reader. The controls hold the state: a change to one of them emits a signal that
 * runs updateProperties, which rewrites the property map. setFileNames and updateGUI therefore
 * only set controls and let the signals carry the values on. The label map box also picks the
 * default colour table, which in turn updates the properties again.
 */
#include "qTarnelVolumesIOOptionsWidget.h"

#include <qTarnelCoreApplication.h>

#include <qKSDLColorTableComboBox.h>

#include <ctkFlowLayout.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLColorLogic.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkSmartPointer.h>

#include <QCoreApplication>
#include <QCheckBox>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>

//-----------------------------------------------------------------------------
/// The form of the widget.
class Ui_qTarnelVolumesIOOptionsWidget
{
public:
  QHBoxLayout* horizontalLayout = nullptr;
  QLineEdit* NameLineEdit = nullptr;
  QCheckBox* LabelMapCheckBox = nullptr;
  QCheckBox* SingleFileCheckBox = nullptr;
  QCheckBox* CenteredCheckBox = nullptr;
  QCheckBox* OrientationCheckBox = nullptr;
  QCheckBox* ShowCheckBox = nullptr;
  qKSDLColorTableComboBox* ColorTableComboBox = nullptr;

  // Creates the controls in the order they appear in the row; retranslateUi comes after them
  // because it writes to the boxes and the colour table selector.
  void setupUi(QWidget* widget)
  {
    if (widget->objectName().isEmpty())
    {
      widget->setObjectName("qTarnelVolumesIOOptionsWidget");
    }
    widget->resize(552, 27);
    this->horizontalLayout = new QHBoxLayout(widget);
    this->horizontalLayout->setObjectName("horizontalLayout");
    this->horizontalLayout->setContentsMargins(0, 0, 0, 0);
    this->NameLineEdit = new QLineEdit(widget);
    this->NameLineEdit->setObjectName("NameLineEdit");
    this->NameLineEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    this->horizontalLayout->addWidget(this->NameLineEdit);
    this->LabelMapCheckBox = this->addCheckBox(widget, "LabelMapCheckBox");
    this->SingleFileCheckBox = this->addCheckBox(widget, "SingleFileCheckBox");
    this->CenteredCheckBox = this->addCheckBox(widget, "CenteredCheckBox");
    this->OrientationCheckBox = this->addCheckBox(widget, "OrientationCheckBox");
    this->ShowCheckBox = this->addCheckBox(widget, "ShowCheckBox");
    // Ticked before the constructor connects the signals, so this does not run updateProperties
    // yet.
    this->ShowCheckBox->setChecked(true);
    this->ColorTableComboBox = new qKSDLColorTableComboBox(widget);
    this->ColorTableComboBox->setObjectName("ColorTableComboBox");
    this->ColorTableComboBox->setEnabled(true);
    // The box only chooses among existing colour tables: adding and removing nodes is turned off.
    this->ColorTableComboBox->setAddEnabled(false);
    this->ColorTableComboBox->setRemoveEnabled(false);
    this->horizontalLayout->addWidget(this->ColorTableComboBox);
    this->retranslateUi(widget);
    // The selector follows the scene of the widget through this signal; the widget passed in must
    // therefore have a ksdlSceneChanged signal.
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ColorTableComboBox,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }

  void retranslateUi(QWidget* widget)
  {
    // The translation context under which the texts are looked up; a changed name loses the
    // existing translations.
    const char* context = "qTarnelVolumesIOOptionsWidget";
    widget->setWindowTitle(QCoreApplication::translate(context, "Volume Options"));
    this->LabelMapCheckBox->setText(QCoreApplication::translate(context, "LabelMap"));
    this->LabelMapCheckBox->setToolTip(QCoreApplication::translate(context,
      "Load the volume as a labelmap (each voxel value representing a segmented structure)."));
    this->SingleFileCheckBox->setText(QCoreApplication::translate(context, "Single File"));
    this->SingleFileCheckBox->setToolTip(
      QCoreApplication::translate(context, "Only load the selected file. The application will not attempt to look "
                                           "for similar files that can make up the complete volume."));
    this->CenteredCheckBox->setText(QCoreApplication::translate(context, "Centered"));
    this->CenteredCheckBox->setToolTip(
      QCoreApplication::translate(context, "Ignore image position information that is specified in the image header."));
    this->OrientationCheckBox->setText(QCoreApplication::translate(context, "Ignore Orientation"));
    this->OrientationCheckBox->setToolTip(QCoreApplication::translate(context,
      "Ignore axis orientation information that is specified in the image header."));
    this->ShowCheckBox->setText(QCoreApplication::translate(context, "Show"));
    this->ShowCheckBox->setToolTip(
      QCoreApplication::translate(context, "Show volume in slice viewers after loading is completed."));
    this->ColorTableComboBox->setToolTip(
      QCoreApplication::translate(context, "Color table node used to display this volume."));
  }

private:
  // Appends to the row, so the order of the calls is the order on screen. The layout must already
  // exist.
  QCheckBox* addCheckBox(QWidget* widget, const char* name)
  {
    QCheckBox* box = new QCheckBox(widget);
    box->setObjectName(name);
    this->horizontalLayout->addWidget(box);
    return box;
  }
};

//-----------------------------------------------------------------------------
class qTarnelVolumesIOOptionsWidgetPrivate : public Ui_qTarnelVolumesIOOptionsWidget
{
};

//-----------------------------------------------------------------------------
qTarnelVolumesIOOptionsWidget::qTarnelVolumesIOOptionsWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelVolumesIOOptionsWidgetPrivate)
{
  Q_D(qTarnelVolumesIOOptionsWidget);
  d->setupUi(this);
  // Each control as wide as it needs: all as wide as the widest (the colour
  // table box) made the row so long that the add-data dialog had to scroll
  // the label-map box out of view to show the end of the options.
  if (ctkFlowLayout* flow = ctkFlowLayout::replaceLayout(this))
  {
    flow->setAlignItems(false);
  }

  // All connections are made before the single file box is ticked below: it starts unticked, so
  // ticking it emits the toggle that writes the first full set of properties.
  connect(d->NameLineEdit, SIGNAL(textChanged(QString)), this, SLOT(updateProperties()));
  connect(d->LabelMapCheckBox, SIGNAL(toggled(bool)), this, SLOT(updateProperties()));
  connect(d->CenteredCheckBox, SIGNAL(toggled(bool)), this, SLOT(updateProperties()));
  connect(d->SingleFileCheckBox, SIGNAL(toggled(bool)), this, SLOT(updateProperties()));
  connect(d->OrientationCheckBox, SIGNAL(toggled(bool)), this, SLOT(updateProperties()));
  connect(d->ShowCheckBox, SIGNAL(toggled(bool)), this, SLOT(updateProperties()));
  connect(d->ColorTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(updateProperties()));
  // Connected after updateProperties, so on a toggle the properties are first written with the old
  // colour table; if the table then changes, currentNodeChanged writes them again with the new
  // one.
  connect(d->LabelMapCheckBox, SIGNAL(toggled(bool)), this, SLOT(updateColorSelector()));

  // Single files by default; the toggle fills the properties.
  d->SingleFileCheckBox->setChecked(true);
}

//-----------------------------------------------------------------------------
qTarnelVolumesIOOptionsWidget::~qTarnelVolumesIOOptionsWidget() = default;

//-----------------------------------------------------------------------------
QSize qTarnelVolumesIOOptionsWidget::sizeHint() const
{
  // The base class hint serves as the width of all controls side by side. It is returned unchanged
  // when the layout cannot trade width for height.
  const QSize oneRow = this->Superclass::sizeHint();
  QLayout* layout = this->layout();
  if (!layout || !layout->hasHeightForWidth() || oneRow.width() <= 0)
  {
    return oneRow;
  }
  // The narrowest width, from half the row up, that holds the controls in
  // two rows.
  const int rowHeight = layout->heightForWidth(oneRow.width());
  // For a row 800 wide and 24 high the search starts at 400 and accepts heights up to 2 * 24 + 12
  // = 60. Two rows with a gap of 6 make 54 and fit; three rows make at least 72 and do not, so the
  // width grows.
  int width = oneRow.width() / 2;
  while (width < oneRow.width() && layout->heightForWidth(width) > 2 * rowHeight + rowHeight / 2)
  {
    width += 8;
  }
  // Steps of 8 can pass the end: from a row of 805 the search starts at 402 and may stop at 810,
  // which is cut back to 805.
  width = qMin(width, oneRow.width());
  return QSize(width, layout->heightForWidth(width));
}

//-----------------------------------------------------------------------------
void qTarnelVolumesIOOptionsWidget::updateProperties()
{
  Q_D(qTarnelVolumesIOOptionsWidget);
  // Edited in place: keys not written here, such as those set by other code, keep their values.
  qTarnelIO::IOProperties& properties = this->mutableProperties();
  const QString text = d->NameLineEdit->text();
  if (!text.isEmpty())
  {
    QStringList names;
    // Names are separated by semicolons and empty parts are kept, so each name keeps its position:
    // "CT; ;MR" gives "CT", an empty name and "MR". Trimming removes the blank that setFileNames
    // puts after each semicolon.
    for (const QString& part : text.split(";", Qt::KeepEmptyParts))
    {
      names << part.trimmed();
    }
    properties["name"] = names;
  }
  else
  {
    // An empty field removes the key instead of storing an empty list, so no name is requested.
    properties.remove("name");
  }
  properties["labelmap"] = d->LabelMapCheckBox->isChecked();
  properties["center"] = d->CenteredCheckBox->isChecked();
  properties["singleFile"] = d->SingleFileCheckBox->isChecked();
  properties["discardOrientation"] = d->OrientationCheckBox->isChecked();
  properties["show"] = d->ShowCheckBox->isChecked();
  properties["colorNodeID"] = d->ColorTableComboBox->currentNodeID();
}

//-----------------------------------------------------------------------------
void qTarnelVolumesIOOptionsWidget::setFileName(const QString& fileName)
{
  this->setFileNames(QStringList() << fileName);
}

//-----------------------------------------------------------------------------
void qTarnelVolumesIOOptionsWidget::setFileNames(const QStringList& fileNames)
{
  // Guesses the control values from the file names. A temporary storage node strips the
  // extensions, and the scene is left without it before the controls are set.
  Q_D(qTarnelVolumesIOOptionsWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  vtkSmartPointer<vtkKSDLVolumeArchetypeStorageNode> storageNode;
  if (scene)
  {
    // The smart pointer holds its own reference, so the node stays valid while it is being removed
    // from the scene further down.
    storageNode =
      vtkKSDLVolumeArchetypeStorageNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLVolumeArchetypeStorageNode"));
  }
  if (!storageNode)
  {
    qWarning() << "qTarnelVolumesIOOptionsWidget::setFileNames: ksdlScene is invalid, node name may not be "
                  "determined accurately";
    storageNode = vtkSmartPointer<vtkKSDLVolumeArchetypeStorageNode>::New();
  }

  QStringList names;
  bool labelMap = false;
  bool nameIsNumber = false;
  bool extensionIsNumber = false;
  // Matches a name made up entirely of digits and these signs: "001-2" does, "IMG001" does not.
  const QRegularExpression numberName("^[0-9\\.\\-\\_\\@\\(\\)\\~]+$");
  // An underscore counts as a word character, so a word boundary alone would miss "brain_label";
  // the alternative with the underscore finds it. "labelled" and "label1" do not match, since a
  // letter or digit follows the word.
  const QRegularExpression labelWord("(\\b|_)([Ll]abel(s)?)(\\b|_)");
  const QRegularExpression segWord("(\\b|_)([Ss]eg)(\\b|_)");
  for (const QString& fileName : fileNames)
  {
    const QFileInfo fileInfo(fileName);
    QString baseName = fileInfo.baseName();
    // Only existing files give a name and the number flags. Other paths, such as directories, are
    // still tested for the label words with their plain base name.
    if (fileInfo.isFile())
    {
      baseName =
        QString::fromStdString(storageNode->GetFileNameWithoutExtension(fileInfo.fileName().toUtf8().constData()));
      names << baseName;
      // The two number flags are overwritten by each existing file, so the last one decides, while
      // labelMap stays true once any name has matched.
      nameIsNumber = numberName.match(baseName).hasMatch();
      bool isInteger = false;
      // The suffix is the part after the last dot: "image.012" counts as a number, "scan.nii" does
      // not, and neither does a file without an extension.
      fileInfo.suffix().toInt(&isInteger, 10);
      extensionIsNumber = isInteger;
    }
    if (labelWord.match(baseName).hasMatch() || segWord.match(baseName).hasMatch())
    {
      labelMap = true;
    }
  }
  // A node made without a scene has none to be removed from and is freed with the smart pointer.
  if (storageNode->GetScene())
  {
    storageNode->GetScene()->RemoveNode(storageNode);
  }

  d->NameLineEdit->setText(names.join("; "));
  // "012.dcm" or "image.012" looks like one slice of a series, so the box is unticked; "brain.nii"
  // ticks it.
  d->SingleFileCheckBox->setChecked(!nameIsNumber && !extensionIsNumber);
  d->LabelMapCheckBox->setChecked(labelMap);
  this->Superclass::setFileNames(fileNames);
  // Called directly because the label map box emits nothing when its state stays the same; without
  // this a colour table chosen for earlier files would remain.
  this->updateColorSelector();
}

//-----------------------------------------------------------------------------
void qTarnelVolumesIOOptionsWidget::updateColorSelector()
{
  Q_D(qTarnelVolumesIOOptionsWidget);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkKSDLApplicationLogic* appLogic = app ? app->applicationLogic() : nullptr;
  // Without an application or its colour logic the present selection is kept.
  if (!appLogic || !appLogic->GetColorLogic())
  {
    return;
  }
  d->ColorTableComboBox->setCurrentNodeID(
    QString::fromUtf8(d->LabelMapCheckBox->isChecked() ? vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID()
                                                       : vtkKSDLColorLogic::GetDefaultVolumeColorNodeID()));
}

//-----------------------------------------------------------------------------
void qTarnelVolumesIOOptionsWidget::updateGUI(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelVolumesIOOptionsWidget);
  this->Superclass::updateGUI(properties);
  // A missing key leaves the box alone. A change of the box goes through its toggle into the
  // properties.
  if (properties.contains("singleFile"))
  {
    d->SingleFileCheckBox->setChecked(properties.value("singleFile").toBool());
  }
}
