/*
 * Lets the user choose the compression for saving a node and records the choice as properties.
 * setObject() loads the controls from the node's storage node, updateGUI() loads them from given
 * properties, and user changes arrive through the two connected slots. Changing the selector in
 * code also fires its slot, so the order of selector calls and property writes matters.
 */
#include "qTarnelNodeWriterOptionsWidget.h"

#include "ui_qTarnelNodeWriterOptionsWidget.h"

#include <vtkKSDLStorableNode.h>
#include <vtkKSDLStorageNode.h>

class qTarnelNodeWriterOptionsWidgetPrivate : public Ui_qTarnelNodeWriterOptionsWidget
{
};

//-----------------------------------------------------------------------------
qTarnelNodeWriterOptionsWidget::qTarnelNodeWriterOptionsWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelNodeWriterOptionsWidgetPrivate)
{
  Q_D(qTarnelNodeWriterOptionsWidget);
  // Read before setupUi() and put back after it, so a name the widget already has survives the
  // setup of the form.
  const QString name = this->objectName();
  d->setupUi(this);
  if (!name.isEmpty())
  {
    this->setObjectName(name);
  }
  // Connected after setupUi(), which creates both controls.
  connect(d->UseCompressionCheckBox, SIGNAL(toggled(bool)), this, SLOT(setUseCompression(bool)));
  connect(d->CompressionParameterSelector, SIGNAL(currentIndexChanged(int)), this, SLOT(setCompressionParameter(int)));
}

qTarnelNodeWriterOptionsWidget::~qTarnelNodeWriterOptionsWidget() = default;

bool qTarnelNodeWriterOptionsWidget::isValid() const
{
  // Only the presence of the keys is tested, not their values.
  return this->properties().contains("nodeID") && this->properties().contains("fileName");
}

void qTarnelNodeWriterOptionsWidget::updateGUI(const qTarnelIO::IOProperties& ioProperties)
{
  Q_D(qTarnelNodeWriterOptionsWidget);
  this->Superclass::updateGUI(ioProperties);
  if (ioProperties.contains("useCompression"))
  {
    const bool use = ioProperties.value("useCompression").toInt() != 0;
    d->UseCompressionCheckBox->setChecked(use);
    // Recorded even when the box showed it already.
    this->setUseCompression(use);
  }
  if (ioProperties.contains("compressionParameter"))
  {
    this->setCompressionParameter(ioProperties.value("compressionParameter").toString());
  }
}

bool qTarnelNodeWriterOptionsWidget::showUseCompression() const
{
  Q_D(const qTarnelNodeWriterOptionsWidget);
  // isVisibleTo() also gives the right answer while this widget itself is not on screen yet, when
  // isVisible() would be false.
  return d->UseCompressionCheckBox->isVisibleTo(const_cast<qTarnelNodeWriterOptionsWidget*>(this));
}

void qTarnelNodeWriterOptionsWidget::setShowUseCompression(bool show)
{
  Q_D(qTarnelNodeWriterOptionsWidget);
  d->UseCompressionCheckBox->setVisible(show);
  // An empty selector offers no choice, so it is shown only when it has presets.
  d->CompressionParameterSelector->setVisible(show && d->CompressionParameterSelector->count() > 0);
}

void qTarnelNodeWriterOptionsWidget::setObject(vtkObject* object)
{
  Q_D(qTarnelNodeWriterOptionsWidget);
  vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(object);
  if (node)
  {
    this->mutableProperties()["nodeID"] = QString::fromUtf8(node->GetID() ? node->GetID() : "");
  }
  else
  {
    this->mutableProperties().remove("nodeID");
  }
  vtkKSDLStorageNode* storageNode = node ? node->GetStorageNode() : nullptr;
  d->UseCompressionCheckBox->setEnabled(storageNode != nullptr);
  if (storageNode)
  {
    d->UseCompressionCheckBox->setChecked(storageNode->GetUseCompression() == 1);
    d->CompressionParameterSelector->clear();
    for (const auto& preset : storageNode->GetCompressionPresets())
    {
      // The label is shown and the parameter kept as item data. Adding the first item to the empty
      // selector makes it current, so the slot records that preset for the moment.
      d->CompressionParameterSelector->addItem(QString::fromUtf8(preset.second.c_str()),
        QString::fromUtf8(preset.first.c_str()));
    }
    // Must follow the loop: it replaces the preset recorded during filling with the storage node's
    // own parameter.
    this->setCompressionParameter(QString::fromUtf8(storageNode->GetCompressionParameter()));
  }
  else
  {
    // Presets belong to a storage node: those of a node shown before go.
    d->CompressionParameterSelector->clear();
    // Must follow clear(): clearing a filled selector sends index -1, and the slot then writes an
    // empty "compressionParameter" again.
    this->mutableProperties().remove("compressionParameter");
  }
  d->CompressionParameterSelector->setVisible(d->CompressionParameterSelector->count() > 0);
  d->CompressionParameterSelector->setEnabled(storageNode && d->UseCompressionCheckBox->isChecked());
  this->updateValid();
}

void qTarnelNodeWriterOptionsWidget::setUseCompression(bool use)
{
  Q_D(qTarnelNodeWriterOptionsWidget);
  this->mutableProperties()["useCompression"] = use ? 1 : 0;
  // Follows the check box, which is not changed here; updateGUI() therefore sets the box before it
  // calls this method.
  d->CompressionParameterSelector->setEnabled(d->UseCompressionCheckBox->isChecked());
}

void qTarnelNodeWriterOptionsWidget::setCompressionParameter(int index)
{
  Q_D(qTarnelNodeWriterOptionsWidget);
  // An index of -1, sent when nothing is selected, has no item data and records an empty string.
  this->mutableProperties()["compressionParameter"] = d->CompressionParameterSelector->itemData(index).toString();
}

void qTarnelNodeWriterOptionsWidget::setCompressionParameter(QString parameter)
{
  Q_D(qTarnelNodeWriterOptionsWidget);
  const int index =
    d->CompressionParameterSelector->findData(parameter, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  d->CompressionParameterSelector->setCurrentIndex(index);
  // Written after setCurrentIndex(), whose slot also writes this property. For a parameter that
  // matches no preset the index is -1 and the slot may record an empty string; this line then
  // stores the parameter itself.
  this->mutableProperties()["compressionParameter"] = parameter;
}
