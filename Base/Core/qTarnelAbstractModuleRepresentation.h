#ifndef qTarnelAbstractModuleRepresentation_h
#define qTarnelAbstractModuleRepresentation_h

#include "qTarnelBaseQTCoreExport.h"
#include "qTarnelObject.h"

#include <QScopedPointer>
#include <QString>

class qTarnelAbstractCoreModule;
class qTarnelAbstractModuleRepresentationPrivate;
class vtkKSDLAbstractLogic;
class vtkKSDLNode;

/// \brief Mix-in base of a module's user-interface representation (panel).
///
/// Links the representation to its module and to the module's logic (held
/// weakly), and declares the node-editing hooks the application uses to pick
/// the module that edits a node. Derives virtually from qTarnelObject so that
/// a panel reaching qTarnelObject through another base holds one scene.
class QTARNELBASEQTCORE_EXPORT qTarnelAbstractModuleRepresentation : virtual public qTarnelObject
{
public:
  typedef qTarnelObject Superclass;
  qTarnelAbstractModuleRepresentation();
  /// Tells the module to forget this representation.
  ~qTarnelAbstractModuleRepresentation() override;

  /// Selects \a node for editing; \a role and \a context are free texts a
  /// module may use to open a part of its panel. The default warns and
  /// returns false.
  virtual bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString());
  /// Confidence (0 to 1) that this representation can edit \a node; 0.5 by
  /// default.
  virtual double nodeEditable(vtkKSDLNode* node);

  qTarnelAbstractCoreModule* module() const;
  /// The module's logic while it exists, else null.
  vtkKSDLAbstractLogic* logic() const;
  /// The module's name; empty without a module.
  QString moduleName() const;

protected:
  /// Builds the representation; runs when the module is set.
  virtual void setup() = 0;

  /// Stores the module, takes its logic (creating it if needed) and runs
  /// setup(). Used by the module.
  void setModule(qTarnelAbstractCoreModule* module);

  QScopedPointer<qTarnelAbstractModuleRepresentationPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelAbstractModuleRepresentation);
  Q_DISABLE_COPY(qTarnelAbstractModuleRepresentation);
  friend class qTarnelAbstractCoreModule;
};

#endif
