#ifndef PythonBridgeTestObject_h
#define PythonBridgeTestObject_h

#include <QColor>
#include <QEvent>
#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <vtkType.h>

#include <string>
#include <vector>

typedef struct _object PyObject;

// A widget class of the application's kind: no invokable constructor, a
// constructor taking the parent widget.
class PythonBridgeTestWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QString label MEMBER Label)

public:
  explicit PythonBridgeTestWidget(QWidget* parent = nullptr);
  ~PythonBridgeTestWidget() override;
  static int Instances;

  /// The child widget of this class called \a name (null when none).
  Q_INVOKABLE PythonBridgeTestWidget* childWidget(const QString& name) const
  {
    return this->findChild<PythonBridgeTestWidget*>(name);
  }

  QString Label;
};

// An object with one property, slot, invokable and signal of each kind the
// bridge converts.
class PythonBridgeTestObject : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "sortedNames, classNameOf")
  Q_CLASSINFO("StaticMethods", "appendZero twice")
  Q_PROPERTY(QString name MEMBER Name)
  Q_PROPERTY(int count MEMBER Count)
  Q_PROPERTY(uint unsignedCount MEMBER UnsignedCount)
  Q_PROPERTY(qlonglong big MEMBER Big)
  Q_PROPERTY(double ratio MEMBER Ratio)
  Q_PROPERTY(bool enabled MEMBER Enabled)
  Q_PROPERTY(QStringList tags MEMBER Tags)
  Q_PROPERTY(QVariantMap options MEMBER Options)
  Q_PROPERTY(QVariantList items MEMBER Items)
  Q_PROPERTY(QByteArray blob MEMBER Blob)
  Q_PROPERTY(QVariant anything MEMBER Anything)
  Q_PROPERTY(QColor color MEMBER Color)
  Q_PROPERTY(Mode mode MEMBER CurrentMode)
  Q_PROPERTY(Channels channels READ channels WRITE setChannels)
  Q_PROPERTY(int readOnly READ readOnly)
  Q_PROPERTY(QObject* peer MEMBER Peer)
  Q_PROPERTY(QList<double> weights MEMBER Weights)

public:
  enum Mode
  {
    Off = 0,
    Slow = 1,
    Fast = 2
  };
  Q_ENUM(Mode)
  enum Channel
  {
    Red = 0x1,
    Green = 0x2,
    Blue = 0x4
  };
  Q_DECLARE_FLAGS(Channels, Channel)
  Q_FLAG(Channels)

  Q_INVOKABLE explicit PythonBridgeTestObject(QObject* parent = nullptr);
  Q_INVOKABLE PythonBridgeTestObject(const QString& name, int count);
  ~PythonBridgeTestObject() override;
  static int Instances;

  int readOnly() const { return 42; }
  Channels channels() const { return this->CurrentChannels; }
  void setChannels(Channels channels) { this->CurrentChannels = channels; }

  /// Static: called on the class from Python once registered as such.
  Q_INVOKABLE static QString joined(const QStringList& parts, const QString& separator = QString(","));
  Q_INVOKABLE static PythonBridgeTestObject* madeNamed(const QString& name);
  Q_INVOKABLE QString concat(const QString& text, int number) const;
  Q_INVOKABLE QVariant echo(const QVariant& value) const { return value; }
  Q_INVOKABLE double scale(double value, double factor) const { return value * factor; }
  Q_INVOKABLE bool negate(bool value) const { return !value; }
  Q_INVOKABLE QStringList reversed(const QStringList& list) const;
  Q_INVOKABLE QVariantMap merged(const QVariantMap& first, const QVariantMap& second) const;
  Q_INVOKABLE QVariantList doubled(const QVariantList& list) const;
  Q_INVOKABLE QByteArray upper(const QByteArray& bytes) const { return bytes.toUpper(); }
  Q_INVOKABLE qlonglong addLong(qlonglong a, qlonglong b) const { return a + b; }
  Q_INVOKABLE uint addUnsigned(uint a, uint b) const { return a + b; }
  /// C strings: the text reaches the call and comes back as it was kept.
  Q_INVOKABLE QString cString(const char* text) const { return text ? QString::fromUtf8(text) : QString("<null>"); }
  Q_INVOKABLE const char* keptCString(const char* text)
  {
    this->KeptText = text ? QByteArray(text) : QByteArray();
    return text ? this->KeptText.constData() : nullptr;
  }
  Q_INVOKABLE QObject* makeChild(const QString& name);
  Q_INVOKABLE QString objectNameOf(QObject* object) const;
  Q_INVOKABLE QString widgetTitle(QWidget* widget) const;
  Q_INVOKABLE int modeValue(Mode mode) const { return static_cast<int>(mode); }
  Q_INVOKABLE int channelsValue(Channels channels) const { return static_cast<int>(channels); }
  Q_INVOKABLE QString colorName(const QColor& color) const { return color.name(); }
  /// Returns a new reference.
  Q_INVOKABLE PyObject* makePair(int first, const QString& second) const;
  Q_INVOKABLE int tupleSize(PyObject* object) const;
  Q_INVOKABLE int eventType(QEvent* event) const { return event ? static_cast<int>(event->type()) : -1; }
  /// The same widget, declared as the application's class and as Qt's.
  Q_INVOKABLE PythonBridgeTestWidget* ownWidget() const { return this->Widget; }
  Q_INVOKABLE QWidget* widgetAsQWidget() const { return this->Widget; }
  PythonBridgeTestWidget* Widget = nullptr;

  // Lists of numbers, item ids, QObjects, Qt's widgets and the application's
  // widgets, in and out.
  Q_INVOKABLE QList<double> scaledList(const QList<double>& values, double factor) const;
  Q_INVOKABLE QList<vtkIdType> idsPlusOne(const QList<vtkIdType>& ids) const;
  Q_INVOKABLE QVector<int> reversedVector(const QVector<int>& values) const;
  Q_INVOKABLE std::vector<float> halved(const std::vector<float>& values) const;
  Q_INVOKABLE QList<QObject*> makeChildren(const QStringList& names);
  Q_INVOKABLE QStringList namesOf(const QList<QObject*>& objects) const;
  Q_INVOKABLE QList<QWidget*> widgetsAsQWidgets() const { return { this->Widget }; }
  Q_INVOKABLE QList<PythonBridgeTestWidget*> ownWidgets() const { return { this->Widget }; }
  void emitIds(const QList<vtkIdType>& ids) { emit this->idsSent(ids); }
  // Types the meta-type system does not know: an enumeration named without
  // its class, arguments the call writes into, C arrays, std::string,
  // Qt's value types only PyQt5 knows, maps keyed by integers.
  Q_INVOKABLE Mode modeOf(int value) const { return static_cast<Mode>(value); }
  Q_INVOKABLE void appendHalf(QList<double>& values) const { values << 0.5; }
  Q_INVOKABLE void fillRoles(QMap<int, QVariant>& roles) const { roles[Qt::UserRole] = QString("set"); }
  Q_INVOKABLE double sumOfThree(const double values[3]) const { return values[0] + values[1] + values[2]; }
  Q_INVOKABLE std::string upperText(const std::string& text) const;
  Q_INVOKABLE QString colorNameIn(const QVariantMap& map) const { return map.value("c").value<QColor>().name(); }
  Q_INVOKABLE QString fileNameOf(const QFileInfo& info) const { return info.fileName(); }
  Q_INVOKABLE QFileInfo infoOf(const QString& path) const { return QFileInfo(path); }
  // Operations of the class, without an object (named in the class info).
  Q_INVOKABLE static QStringList sortedNames(const QStringList& names, bool descending = false);
  Q_INVOKABLE static QString classNameOf(QObject* object)
  {
    return object ? QString(object->metaObject()->className()) : QString();
  }
  Q_INVOKABLE static void appendZero(QList<double>& values) { values << 0.; }

  QString Name;
  int Count = 0;
  uint UnsignedCount = 0;
  qlonglong Big = 0;
  double Ratio = 0.;
  bool Enabled = false;
  QStringList Tags;
  QVariantMap Options;
  QVariantList Items;
  QByteArray Blob;
  QByteArray KeptText;
  QVariant Anything;
  QColor Color;
  Mode CurrentMode = Off;
  Channels CurrentChannels;
  QObject* Peer = nullptr;
  QString LastOverload;
  QList<double> Weights;

public Q_SLOTS:
  void setValue(int value);
  void setValue(const QString& value);
  void setValue(double value);
  void emitText(const QString& text, int number) { emit this->textSent(text, number); }
  void emitChannels(int channels) { emit this->channelsSent(Channels(channels)); }
  static int twice(int value) { return 2 * value; }

Q_SIGNALS:
  void textSent(const QString& text, int number);
  void mapSent(const QVariantMap& map);
  void objectSent(QObject* object);
  void channelsSent(PythonBridgeTestObject::Channels channels);
  void pinged();
  void eventSeen(QEvent* event);
  void idsSent(const QList<vtkIdType>& ids);
};

// A derived class with a static method of its own. Its class info names a
// method of the base class too, which does not make that one static: a class
// names only the methods it declares.
class PythonBridgeTestDerivedObject : public PythonBridgeTestObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "tripled, concat")

public:
  Q_INVOKABLE explicit PythonBridgeTestDerivedObject(QObject* parent = nullptr)
    : PythonBridgeTestObject(parent)
  {
  }
  Q_INVOKABLE static int tripled(int value) { return 3 * value; }
  Q_INVOKABLE int plusOne(int value) const { return value + 1; }
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PythonBridgeTestObject::Channels)
Q_DECLARE_METATYPE(PythonBridgeTestObject::Channels)

#endif
