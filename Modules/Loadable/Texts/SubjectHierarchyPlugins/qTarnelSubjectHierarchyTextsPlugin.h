#ifndef qTarnelSubjectHierarchyTextsPlugin_h
#define qTarnelSubjectHierarchyTextsPlugin_h

#include "qTarnelTextsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyNodeClassPlugin.h>

/// \brief Subject hierarchy plug-in "Texts": owns the items of text nodes,
/// gives them the text icon and a tool tip with the text's encoding and the
/// whole text.
class QTARNELTEXTSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyTextsPlugin
  : public qTarnelSubjectHierarchyNodeClassPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyNodeClassPlugin Superclass;
  explicit qTarnelSubjectHierarchyTextsPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyTextsPlugin() override;

  QString tooltip(vtkIdType itemID) const override;

private:
  Q_DISABLE_COPY(qTarnelSubjectHierarchyTextsPlugin);
};

#endif
