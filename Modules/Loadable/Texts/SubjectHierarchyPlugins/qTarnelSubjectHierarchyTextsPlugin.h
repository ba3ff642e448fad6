#ifndef qTarnelSubjectHierarchyTextsPlugin_h
#define qTarnelSubjectHierarchyTextsPlugin_h

#include "qTarnelTextsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyTextsPluginPrivate;

/// \brief Subject hierarchy plug-in "Texts": owns the items of text nodes,
/// gives them the text icon and a tool tip with the text's encoding and the
/// whole text.
class QTARNELTEXTSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyTextsPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyTextsPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyTextsPlugin() override;

  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  QIcon icon(vtkIdType itemID) override;
  QString tooltip(vtkIdType itemID) const override;

protected:
  QScopedPointer<qTarnelSubjectHierarchyTextsPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyTextsPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyTextsPlugin);
};

#endif
