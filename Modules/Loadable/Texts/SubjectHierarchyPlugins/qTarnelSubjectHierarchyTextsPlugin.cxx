#include "qTarnelSubjectHierarchyTextsPlugin.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTextNode.h>

#include <QDebug>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyTextsPluginPrivate
{
public:
  QIcon TextIcon = QIcon(":Icons/Text.png");
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTextsPlugin::qTarnelSubjectHierarchyTextsPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyTextsPluginPrivate)
{
  this->m_Name = "Texts";
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyTextsPlugin::~qTarnelSubjectHierarchyTextsPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyTextsPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Input node is nullptr!";
    return 0.0;
  }
  return node->IsA("vtkKSDLTextNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyTextsPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return 0.0;
  }
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  return node && node->IsA("vtkKSDLTextNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyTextsPlugin::roleForPlugin() const
{
  return "Text";
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyTextsPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyTextsPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return QIcon();
  }
  return this->canOwnSubjectHierarchyItem(itemID) != 0.0 ? d->TextIcon : QIcon();
}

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
  if (textNode)
  {
    tooltip += QString::fromUtf8(" (Encoding: ") + QString::fromStdString(textNode->GetEncodingAsString()) + ")\n" +
               QString::fromUtf8(textNode->GetText() ? textNode->GetText() : "");
  }
  return tooltip;
}
