#ifndef qTarnelSubjectHierarchyPluginLogic_h
#define qTarnelSubjectHierarchyPluginLogic_h

#include "qTarnelSubjectHierarchyModuleWidgetsExport.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

/// \brief Ties the subject hierarchy plug-ins to the scene and assembles
/// their context menus.
///
/// buildMenuFromActions() is the one routine that orders plug-in actions
/// into a menu: by their "section" property, with a separator wherever the
/// rounded section grows.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyPluginLogic : public QObject
{
  Q_OBJECT

public:
  typedef QObject Superclass;
  explicit qTarnelSubjectHierarchyPluginLogic(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyPluginLogic() override;

  /// Clears \a menu and fills it with \a actions sorted by ascending
  /// "section" (absent counts as 0), skipping actions whose object name is
  /// not in \a allowedActions when that list is not empty, with a separator
  /// before an action whose rounded section (section + 0.5, truncated) is
  /// greater than that of the action before. With a null menu nothing is
  /// built and the text listing of the actions is returned: "text (section)"
  /// lines and "------ (index)" lines for the separators.
  Q_INVOKABLE static QString buildMenuFromActions(QMenu* menu, QList<QAction*> actions,
                                                  const QStringList& allowedActions = QStringList());

private:
  Q_DISABLE_COPY(qTarnelSubjectHierarchyPluginLogic);
};

#endif
