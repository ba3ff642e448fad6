/*
 * Configures a node class plug-in for text nodes and extends its tool tip. The constructor hands
 * the node class, icon and message to the base class, which supplies the other behaviour;
 * tooltip() starts from the base text and appends to it.
 */
#include "qTarnelSubjectHierarchyTextsPlugin.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTextNode.h>

#include <QDebug>

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTextsPlugin::qTarnelSubjectHierarchyTextsPlugin(QObject* parent)
  : Superclass("Texts", "Text", parent)
{
  this->setNullNodeMessage(": Input node is nullptr!");
  this->addNodeClass("vtkKSDLTextNode", QIcon(":Icons/Text.png"));
  // Texts are not shown in views: no eye.
  this->setVisibilityIconsOf(QString());
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTextsPlugin::~qTarnelSubjectHierarchyTextsPlugin() = default;

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyTextsPlugin::tooltip(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return "Invalid!";
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return "Error!";
  }
  QString tooltip = this->Superclass::tooltip(itemID);
  vtkKSDLTextNode* textNode = vtkKSDLTextNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  // An item without a text node keeps the base class's tool tip as it is.
  if (textNode)
  {
    // With the base text "Text" and the content "abc" in UTF-8 this gives "Text (Encoding:
    // UTF-8)", a line break and "abc". A null text counts as empty, and the line break stays.
    tooltip += QString::fromUtf8(" (Encoding: ") + QString::fromStdString(textNode->GetEncodingAsString()) + ")\n" +
               QString::fromUtf8(textNode->GetText() ? textNode->GetText() : "");
  }
  return tooltip;
}
