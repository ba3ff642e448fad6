// The older names of the segment editor widget's published interface: each
// "master" operation says it is deprecated, names the "source" operation to
// use instead and forwards to it.
#include "qKSDLSegmentEditorWidget.h"

#include <QDebug>

namespace
{
/// "qKSDLSegmentEditorWidget::<old> is deprecated, use <new> instead."
/// (\a replacement names the new operation and says what it is).
void WarnDeprecated(const char* oldName, const char* replacement)
{
  // nospace() keeps the pieces together, as QDebug would otherwise put a blank between them. The
  // names "masterVolumeNode" and "sourceVolumeNode() method" give
  // "qKSDLSegmentEditorWidget::masterVolumeNode is deprecated, use sourceVolumeNode() method
  // instead."
  qWarning().noquote().nospace() << "qKSDLSegmentEditorWidget::" << oldName << " is deprecated, use " << replacement
                                 << " instead.";
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLNode* qKSDLSegmentEditorWidget::masterVolumeNode() const
{
  // The warning is logged on each call, not just the first, so a script that polls an old name
  // fills the log.
  WarnDeprecated("masterVolumeNode", "sourceVolumeNode() method");
  return this->sourceVolumeNode();
}

QString qKSDLSegmentEditorWidget::masterVolumeNodeID() const
{
  WarnDeprecated("masterVolumeNodeID", "sourceVolumeNodeID() method");
  return this->sourceVolumeNodeID();
}

void qKSDLSegmentEditorWidget::setMasterVolumeNode(vtkKSDLNode* node)
{
  WarnDeprecated("setMasterVolumeNode", "setSourceVolumeNode method");
  // The node is passed on unchanged, null included, so the old name accepts what the new one
  // accepts.
  this->setSourceVolumeNode(node);
}

void qKSDLSegmentEditorWidget::setMasterVolumeNodeID(const QString& nodeID)
{
  WarnDeprecated("setMasterVolumeNodeID", "setSourceVolumeNodeID method");
  this->setSourceVolumeNodeID(nodeID);
}

void qKSDLSegmentEditorWidget::masterVolumeNodeSelectorAddAttribute(const QString& nodeType,
  const QString& attributeName, const QVariant& attributeValue)
{
  WarnDeprecated("masterVolumeNodeSelectorAddAttribute", "sourceVolumeNodeSelectorAddAttribute method");
  // The default for the value is given in the class declaration; a caller who leaves it out sends
  // an invalid QVariant through to the new operation.
  this->sourceVolumeNodeSelectorAddAttribute(nodeType, attributeName, attributeValue);
}

void qKSDLSegmentEditorWidget::masterVolumeNodeSelectorRemoveAttribute(const QString& nodeType,
  const QString& attributeName)
{
  WarnDeprecated("masterVolumeNodeSelectorRemoveAttribute", "sourceVolumeNodeSelectorRemoveAttribute");
  this->sourceVolumeNodeSelectorRemoveAttribute(nodeType, attributeName);
}

// Also the reader of the property of the same name, so reading that property logs the warning too.
bool qKSDLSegmentEditorWidget::masterVolumeNodeSelectorVisible() const
{
  WarnDeprecated("masterVolumeNodeSelectorVisible", "sourceVolumeNodeSelectorVisible() method");
  return this->sourceVolumeNodeSelectorVisible();
}

void qKSDLSegmentEditorWidget::setMasterVolumeNodeSelectorVisible(bool visible)
{
  WarnDeprecated("setMasterVolumeNodeSelectorVisible", "setSourceVolumeNodeSelectorVisible method");
  // Old and new names act on the same setting: a value set here is what
  // sourceVolumeNodeSelectorVisible reports.
  this->setSourceVolumeNodeSelectorVisible(visible);
}

bool qKSDLSegmentEditorWidget::autoShowMasterVolumeNode() const
{
  WarnDeprecated("autoShowMasterVolumeNode", "autoShowSourceVolumeNode() method");
  return this->autoShowSourceVolumeNode();
}

// Writing the autoShowMasterVolumeNode property ends up here as well.
void qKSDLSegmentEditorWidget::setAutoShowMasterVolumeNode(bool autoShow)
{
  WarnDeprecated("setAutoShowMasterVolumeNode", "setAutoShowSourceVolumeNode method");
  this->setAutoShowSourceVolumeNode(autoShow);
}

void qKSDLSegmentEditorWidget::toggleMasterVolumeIntensityMaskEnabled()
{
  WarnDeprecated("toggleMasterVolumeIntensityMaskEnabled", "toggleSourceVolumeIntensityMaskEnabled method");
  this->toggleSourceVolumeIntensityMaskEnabled();
}

void qKSDLSegmentEditorWidget::showMasterVolumeInSliceViewers(bool forceShowInBackground, bool fitSlice)
{
  WarnDeprecated("showMasterVolumeInSliceViewers", "showSourceVolumeInSliceViewers method");
  // Both flags keep their order and meaning; their defaults, false and false, stand in the class
  // declaration.
  this->showSourceVolumeInSliceViewers(forceShowInBackground, fitSlice);
}

bool qKSDLSegmentEditorWidget::turnOffLightboxes()
{
  // There is no newer operation to name, so the text is written out here instead of going through
  // WarnDeprecated. Nothing is changed and the result is constant.
  qWarning() << "qKSDLSegmentEditorWidget::turnOffLightboxes is deprecated and it not needed.";
  return false;
}
