#ifndef qKSDLNodeFactory_h
#define qKSDLNodeFactory_h

#include "qKSDLWidgetsExport.h"

#include <QHash>
#include <QObject>
#include <QString>

class vtkKSDLNode;
class vtkKSDLScene;
class qKSDLNodeFactoryPrivate;

/// \brief Creates scene nodes the way a user-facing create command does:
/// instantiated by the scene, uniquely named, preset attributes set, added.
class QKSDLWIDGETS_EXPORT qKSDLNodeFactory : public QObject
{
  Q_OBJECT
public:
  typedef QObject Superclass;
  explicit qKSDLNodeFactory(QObject* parent = nullptr);
  ~qKSDLNodeFactory() override;

  /// The scene is a plain pointer: reset it before the scene goes.
  vtkKSDLScene* ksdlScene() const;

  Q_INVOKABLE vtkKSDLNode* createNode(const QString& className);
  static vtkKSDLNode* createNode(vtkKSDLScene* scene, const QString& className,
    const QHash<QString, QString>& attributes = QHash<QString, QString>());

  Q_INVOKABLE void addAttribute(const QString& attributeName, const QString& attributeValue);
  Q_INVOKABLE void removeAttribute(const QString& attributeName);
  Q_INVOKABLE QString attribute(const QString& attributeName) const;

  Q_INVOKABLE void setBaseName(const QString& className, const QString& baseName);
  Q_INVOKABLE QString baseName(const QString& className) const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene);

Q_SIGNALS:
  void nodeInstantiated(vtkKSDLNode* node);
  void nodeInitialized(vtkKSDLNode* node);
  void nodeAdded(vtkKSDLNode* node);

protected:
  QScopedPointer<qKSDLNodeFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLNodeFactory);
  Q_DISABLE_COPY(qKSDLNodeFactory);
};

#endif
