// The older names of the segment editor widget's published interface: each
// "master" operation says it is deprecated, names the "source" operation to
// use instead and forwards to it.
#include "qKSDLSegmentEditorWidget.h"

#include <QDebug>

namespace
{
void WarnDeprecated(const char* oldName, const char* newName)
{
  qWarning().noquote().nospace() << "qKSDLSegmentEditorWidget::" << oldName
                                 << " is deprecated, use qKSDLSegmentEditorWidget::" << newName << " instead.";
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLNode* qKSDLSegmentEditorWidget::masterVolumeNode() const
{
  WarnDeprecated("masterVolumeNode", "sourceVolumeNode");
  return this->sourceVolumeNode();
}

QString qKSDLSegmentEditorWidget::masterVolumeNodeID() const
{
  WarnDeprecated("masterVolumeNodeID", "sourceVolumeNodeID");
  return this->sourceVolumeNodeID();
}

void qKSDLSegmentEditorWidget::setMasterVolumeNode(vtkKSDLNode* node)
{
  WarnDeprecated("setMasterVolumeNode", "setSourceVolumeNode");
  this->setSourceVolumeNode(node);
}

void qKSDLSegmentEditorWidget::setMasterVolumeNodeID(const QString& nodeID)
{
  WarnDeprecated("setMasterVolumeNodeID", "setSourceVolumeNodeID");
  this->setSourceVolumeNodeID(nodeID);
}

void qKSDLSegmentEditorWidget::masterVolumeNodeSelectorAddAttribute(
  const QString& nodeType, const QString& attributeName, const QVariant& attributeValue)
{
  WarnDeprecated("masterVolumeNodeSelectorAddAttribute", "sourceVolumeNodeSelectorAddAttribute");
  this->sourceVolumeNodeSelectorAddAttribute(nodeType, attributeName, attributeValue);
}

void qKSDLSegmentEditorWidget::masterVolumeNodeSelectorRemoveAttribute(
  const QString& nodeType, const QString& attributeName)
{
  WarnDeprecated("masterVolumeNodeSelectorRemoveAttribute", "sourceVolumeNodeSelectorRemoveAttribute");
  this->sourceVolumeNodeSelectorRemoveAttribute(nodeType, attributeName);
}

bool qKSDLSegmentEditorWidget::masterVolumeNodeSelectorVisible() const
{
  WarnDeprecated("masterVolumeNodeSelectorVisible", "sourceVolumeNodeSelectorVisible");
  return this->sourceVolumeNodeSelectorVisible();
}

void qKSDLSegmentEditorWidget::setMasterVolumeNodeSelectorVisible(bool visible)
{
  WarnDeprecated("setMasterVolumeNodeSelectorVisible", "setSourceVolumeNodeSelectorVisible");
  this->setSourceVolumeNodeSelectorVisible(visible);
}

bool qKSDLSegmentEditorWidget::autoShowMasterVolumeNode() const
{
  WarnDeprecated("autoShowMasterVolumeNode", "autoShowSourceVolumeNode");
  return this->autoShowSourceVolumeNode();
}

void qKSDLSegmentEditorWidget::setAutoShowMasterVolumeNode(bool autoShow)
{
  WarnDeprecated("setAutoShowMasterVolumeNode", "setAutoShowSourceVolumeNode");
  this->setAutoShowSourceVolumeNode(autoShow);
}

void qKSDLSegmentEditorWidget::toggleMasterVolumeIntensityMaskEnabled()
{
  WarnDeprecated("toggleMasterVolumeIntensityMaskEnabled", "toggleSourceVolumeIntensityMaskEnabled");
  this->toggleSourceVolumeIntensityMaskEnabled();
}

void qKSDLSegmentEditorWidget::showMasterVolumeInSliceViewers(bool forceShowInBackground, bool fitSlice)
{
  WarnDeprecated("showMasterVolumeInSliceViewers", "showSourceVolumeInSliceViewers");
  this->showSourceVolumeInSliceViewers(forceShowInBackground, fitSlice);
}

bool qKSDLSegmentEditorWidget::turnOffLightboxes()
{
  qWarning() << "qKSDLSegmentEditorWidget::turnOffLightboxes is deprecated and it not needed.";
  return false;
}
