#ifndef ctkCoreTestObject_h
#define ctkCoreTestObject_h

#include <QObject>
#include <QString>

/// The object class that the factories of the tests create.
class Q_DECL_EXPORT ctkCoreTestObject : public QObject
{
  Q_OBJECT
public:
  explicit ctkCoreTestObject(QObject* parent = nullptr);
  ~ctkCoreTestObject() override;

  void setGreeting(const QString& greeting);
  QString greeting() const;

  /// Objects of this class alive in the process.
  static int liveCount();

private:
  QString Greeting;
};

#endif
