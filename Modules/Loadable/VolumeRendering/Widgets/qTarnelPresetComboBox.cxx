/*
 * Selects volume property nodes as presets and decorates their items. The private class builds the
 * inner combo box, an icon grid or a plain list, and rebuilds it whenever a display option
 * changes; that refills the scene and restores the selection. Each added node passes through
 * setIconToPreset for its icon and tooltip, and each change of the current node through
 * updateComboBoxTitleAndIcon, which sets what the closed box shows.
 */
#include "qTarnelPresetComboBox.h"

#include "qTarnelIconComboBox.h"

#include <vtkKSDLVolumePropertyNode.h>

#include <qKSDLSceneModel.h>
#include <qKSDLUtils.h>

#include <ctkComboBox.h>
#include <ctkVTKWidgetsUtils.h>
#include <ctkWidgetsUtils.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkVolumeProperty.h>

#include <QAbstractItemView>
#include <QIcon>
#include <QImage>
#include <QStandardItem>
#include <QStyle>

//-----------------------------------------------------------------------------
class qTarnelPresetComboBoxPrivate
{
  Q_DECLARE_PUBLIC(qTarnelPresetComboBox);

protected:
  qTarnelPresetComboBox* const q_ptr;

public:
  explicit qTarnelPresetComboBoxPrivate(qTarnelPresetComboBox& object)
    : q_ptr(&object)
  {
  }
  void init();
  void updateComboBox();

  bool ShowIcons = true;
  // Has an effect just while ShowIcons is true; the plain list shows names regardless.
  bool ShowLabelsInPopup = true;
  // Kept here because updateComboBox creates a new view each time and must give it the size again.
  QSize IconSizeInPopup;
};

//-----------------------------------------------------------------------------
void qTarnelPresetComboBoxPrivate::init()
{
  Q_Q(qTarnelPresetComboBox);
  q->setNodeTypes(QStringList() << "vtkKSDLVolumePropertyNode");
  // Presets are only picked here: adding and removing nodes is switched off, and a node that
  // appears in the scene does not become the selection by itself.
  q->setSelectNodeUponCreation(false);
  q->setAddEnabled(false);
  q->setRemoveEnabled(false);
  q->setBaseName(qTarnelPresetComboBox::tr("Preset"));
  // The closed selector without a preset reads "Select a Preset".
  q->setNodeTypeLabel(qTarnelPresetComboBox::tr("Preset"), "vtkKSDLVolumePropertyNode");
  // Popup icons are four times the style's small icon, so 16 pixels become 64 by 64. The size must
  // be stored before updateComboBox, which reads it for the new view.
  const int small = q->style()->pixelMetric(QStyle::PM_SmallIconSize);
  q->setIconSizeInPopup(QSize(small * 4, small * 4));
  this->updateComboBox();
  QObject::connect(q, SIGNAL(nodeAdded(vtkKSDLNode*)), q, SLOT(setIconToPreset(vtkKSDLNode*)));
  QObject::connect(q, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q, SLOT(updateComboBoxTitleAndIcon(vtkKSDLNode*)));
}

//-----------------------------------------------------------------------------
void qTarnelPresetComboBoxPrivate::updateComboBox()
{
  Q_Q(qTarnelPresetComboBox);
  vtkKSDLScene* scene = q->ksdlScene();
  qKSDLSceneModel* sceneModel = q->sceneModel();
  // The selection survives the new inner combo box.
  const QString currentID = q->currentNodeID();
  int nameColumn = 0;
  if (this->ShowIcons)
  {
    qTarnelIconComboBox* iconComboBox = new qTarnelIconComboBox;
    // Forces the closed box to show the default text and icon rather than the current item, whose
    // text is empty when labels are hidden. updateComboBoxTitleAndIcon supplies both.
    iconComboBox->forceDefault(true);
    q->setComboBox(iconComboBox);
    iconComboBox->view()->setIconSize(this->IconSizeInPopup);
    // Column -1 leaves the items without a name, so just the icons remain in the grid.
    nameColumn = this->ShowLabelsInPopup ? 0 : -1;
  }
  else
  {
    ctkComboBox* comboBox = new ctkComboBox;
    comboBox->forceDefault(false);
    q->setComboBox(comboBox);
  }
  if (sceneModel)
  {
    sceneModel->setNameColumn(nameColumn);
  }
  // Filling the list anew gives every preset its icon and tooltip again.
  q->setKSDLScene(nullptr);
  q->setKSDLScene(scene);
  // The new box starts with the prompt, so that it reads correctly if the saved ID is empty or no
  // longer found; restoring a preset then replaces the prompt through currentNodeChanged.
  q->updateComboBoxTitleAndIcon(nullptr);
  q->setCurrentNodeID(currentID);
}

//-----------------------------------------------------------------------------
qTarnelPresetComboBox::qTarnelPresetComboBox(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelPresetComboBoxPrivate(*this))
{
  Q_D(qTarnelPresetComboBox);
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelPresetComboBox::~qTarnelPresetComboBox() = default;

//-----------------------------------------------------------------------------
bool qTarnelPresetComboBox::showIcons() const
{
  Q_D(const qTarnelPresetComboBox);
  return d->ShowIcons;
}

//-----------------------------------------------------------------------------
void qTarnelPresetComboBox::setShowIcons(bool show)
{
  Q_D(qTarnelPresetComboBox);
  d->ShowIcons = show;
  d->updateComboBox();
}

//-----------------------------------------------------------------------------
bool qTarnelPresetComboBox::showLabelsInPopup() const
{
  Q_D(const qTarnelPresetComboBox);
  return d->ShowLabelsInPopup;
}

//-----------------------------------------------------------------------------
void qTarnelPresetComboBox::setShowLabelsInPopup(bool show)
{
  Q_D(qTarnelPresetComboBox);
  d->ShowLabelsInPopup = show;
  d->updateComboBox();
}

//-----------------------------------------------------------------------------
QSize qTarnelPresetComboBox::iconSizeInPopup() const
{
  Q_D(const qTarnelPresetComboBox);
  return d->IconSizeInPopup;
}

//-----------------------------------------------------------------------------
void qTarnelPresetComboBox::setIconSizeInPopup(const QSize& size)
{
  Q_D(qTarnelPresetComboBox);
  d->IconSizeInPopup = size;
  // Applies the size to the view in use at once; no rebuild is needed, unlike for the other two
  // options.
  if (this->comboBox() && this->comboBox()->view())
  {
    this->comboBox()->view()->setIconSize(size);
  }
}

//-----------------------------------------------------------------------------
void qTarnelPresetComboBox::setIconToPreset(vtkKSDLNode* presetNode)
{
  Q_D(qTarnelPresetComboBox);
  if (!presetNode || !this->sceneModel())
  {
    return;
  }
  // The icon and tooltip belong to the item in column 0; a node that is not in the model has none
  // and is skipped.
  QStandardItem* item = this->sceneModel()->itemFromNode(presetNode, 0);
  if (!item)
  {
    return;
  }
  if (d->ShowIcons)
  {
    QIcon icon;
    vtkKSDLVolumeNode* iconVolume = vtkKSDLVolumeNode::SafeDownCast(presetNode->GetNodeReference("IconVolume"));
    if (iconVolume && iconVolume->GetImageData())
    {
      QImage image;
      if (qKSDLUtils::vtkImageDataToQImage(iconVolume->GetImageData(), image))
      {
        // Flips the picture top to bottom only: VTK images count rows from the bottom, QImage from
        // the top.
        icon.addPixmap(QPixmap::fromImage(image.mirrored(false, true)));
      }
    }
    // Tests for available sizes rather than isNull, because a QIcon made from a path that does not
    // exist is not null but has no picture. The same test after the resource lookup leads on to
    // the stock icon.
    if (icon.availableSizes().isEmpty())
    {
      icon = QIcon(QString(":/presets/") + QString::fromUtf8(presetNode->GetName() ? presetNode->GetName() : ""));
    }
    if (icon.availableSizes().isEmpty())
    {
      icon = QIcon(":/Icons/Extension.png");
    }
    item->setData(icon, Qt::DecorationRole);
  }
  if (vtkKSDLVolumePropertyNode* propertyNode = vtkKSDLVolumePropertyNode::SafeDownCast(presetNode))
  {
    const int small = this->style()->pixelMetric(QStyle::PM_SmallIconSize);
    vtkVolumeProperty* property = propertyNode->GetVolumeProperty();
    // The tooltip carries its picture inline as base64 image data, a small square of the preset's
    // colours followed by its name. It is set with or without icons.
    const QImage colors =
      ctk::scalarsToColorsImage(property ? property->GetRGBTransferFunction(0) : nullptr, QSize(small, small));
    item->setToolTip(QString("<img src=\"%1\"> %2")
                       .arg(ctk::base64HTMLImageTagSrc(colors))
                       .arg(QString::fromUtf8(presetNode->GetName() ? presetNode->GetName() : "")));
  }
}

//-----------------------------------------------------------------------------
void qTarnelPresetComboBox::updateComboBoxTitleAndIcon(vtkKSDLNode* presetNode)
{
  Q_D(qTarnelPresetComboBox);
  // The cast accepts both kinds of inner box, since qTarnelIconComboBox derives from ctkComboBox.
  ctkComboBox* comboBox = qobject_cast<ctkComboBox*>(this->comboBox());
  if (!comboBox)
  {
    return;
  }
  if (presetNode)
  {
    // The name comes from the node and not from the item, whose text may be hidden.
    comboBox->setDefaultText(QString::fromUtf8(presetNode->GetName() ? presetNode->GetName() : ""));
    // The icon is copied from the current item, so it is the one setIconToPreset stored there.
    comboBox->setDefaultIcon(d->ShowIcons ? comboBox->itemIcon(comboBox->currentIndex()) : QIcon());
  }
  else
  {
    comboBox->setDefaultText(tr("Select a Preset"));
    comboBox->setDefaultIcon(QIcon());
  }
}
