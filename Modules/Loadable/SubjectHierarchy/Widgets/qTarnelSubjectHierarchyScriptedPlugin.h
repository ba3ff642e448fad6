#ifndef qTarnelSubjectHierarchyScriptedPlugin_h
#define qTarnelSubjectHierarchyScriptedPlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <QScopedPointer>

#include "PythonQtPythonInclude.h"

class qTarnelSubjectHierarchyScriptedPluginPrivate;

/// \brief A subject hierarchy plug-in written in Python.
///
/// A script creates the plug-in, gives it the source file with
/// setPythonSource() and registers it with the plug-in handler. The file
/// defines the class "<Name>SubjectHierarchyPlugin" (the file's base name,
/// with "SubjectHierarchyPlugin" appended unless it ends with it), which is
/// instantiated with this plug-in object as its only argument. Each
/// operation the class defines answers for the plug-in; an operation it
/// does not define, one that raises and one that answers with a value of
/// the wrong type (a warning) keep the base behaviour.
///
/// The class names its plug-in through the "name" property (the name is
/// "UnnamedScriptedPlugin" until then).
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyScriptedPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  Q_INVOKABLE explicit qTarnelSubjectHierarchyScriptedPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyScriptedPlugin() override;

  /// The source file of the bound Python class (empty before one is bound).
  Q_INVOKABLE QString pythonSource() const;
  /// Binds the plug-in to an instance of the class of \a filePath (".py" or
  /// ".pyc"; a module loaded already is not read again). False when there
  /// is no interpreter, for another extension, and when the file, the class
  /// or its instance cannot be had; an instance bound before stays bound.
  Q_INVOKABLE bool setPythonSource(const QString filePath);
  /// The bound Python instance (a new reference), or null.
  Q_INVOKABLE PyObject* self() const;

  /// Accepted here: scripted plug-ins name themselves.
  void setName(QString name) override;

  /// Makes the subject hierarchy classes reachable from scripts as
  /// attributes of the package "tarnel": this class (constructible), the
  /// abstract plug-in with its section names, the built-in plug-ins, the
  /// plug-in logic and the plug-in handler, whose instance() gives the
  /// handler. False (reported) without an interpreter or on failure.
  static bool publishClassesToPython();

  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  const QString roleForPlugin() const override;
  const QString helpText() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  void editProperties(vtkIdType itemID) override;
  QString displayedItemName(vtkIdType itemID) const override;
  QString tooltip(vtkIdType itemID) const override;
  void setDisplayVisibility(vtkIdType itemID, int visible) override;
  int getDisplayVisibility(vtkIdType itemID) const override;
  QList<QAction*> itemContextMenuActions() const override;
  QList<QAction*> viewContextMenuActions() const override;
  QList<QAction*> sceneContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;
  void showViewContextMenuActionsForItem(vtkIdType itemID, QVariantMap eventData) override;
  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  double canReparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID) const override;
  bool reparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID) override;

protected:
  QScopedPointer<qTarnelSubjectHierarchyScriptedPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyScriptedPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyScriptedPlugin);
};

#endif
