// The JSON reader: documents read whole, as Qt's and jsoncpp's own parsers
// read them; broken and hostile texts refused with their reason and place,
// within bounded time, without an exception.

#include <tarnelJsonReader.h>
#include <tarnelJsonValue.h>
#include <tarnelJsonVariant.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>
#include <QTest>

#include <cstring>
#include <memory>
#include <new>

namespace
{
/// A handler that fails an allocation at its first string.
class ThrowingHandler : public tarnel::JsonHandler
{
public:
  bool Null() override { return true; }
  bool Boolean(bool) override { return true; }
  bool Number(const tarnel::JsonNumber&) override { return true; }
  // Thrown from inside a callback, so the reader is in the middle of the document when the
  // allocation fails. The other callbacks return true, so the array start and the number ahead of
  // the string are accepted first.
  bool String(const char*, std::size_t, bool) override { throw std::bad_alloc(); }
  bool StartObject() override { return true; }
  bool Key(const char*, std::size_t, bool) override { return true; }
  bool EndObject() override { return true; }
  bool StartArray() override { return true; }
  bool EndArray() override { return true; }
};
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// its namesake, which then runs once per row and picks up the columns with QFETCH.
class TarnelJsonReaderTest : public QObject
{
  Q_OBJECT

private slots:
  void documentsReadWhole_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("object of every kind of value")
      << QByteArray("{\"a\": 1, \"b\": -2.5e3, \"c\": true, \"d\": false, \"e\": null, \"f\": \"text\", "
                    "\"g\": [1, [2, {}], []], \"h\": {\"x\": {\"y\": \"z\"}}}");
    QTest::newRow("escapes") << QByteArray(
      "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"\\u00e9\\u4e2d\\ud83d\\ude42\", \"a\\u0000b\"]");
    QTest::newRow("UTF-8 text") << QByteArray("[\"Zo\xC3\xAB \xE5\xB1\xB1\xE7\x94\xB0 \xF0\x9F\x99\x82\"]");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so reading whole numbers through a
    // double would change it. The last number exceeds 64 bits.
    QTest::newRow("whole numbers at the ends of 64 bits")
      << QByteArray("[0, -0, 9007199254740993, -9223372036854775808, 9223372036854775807, 123456789012345678901234]");
    // 1e-320 is below the smallest normal double but still representable as a subnormal, so it
    // must not be refused as out of range.
    QTest::newRow("fractions and exponents") << QByteArray("[0.1, 1e-7, 2.5E+10, -0.0, 1e-320, 123.456e-2]");
    QTest::newRow("a repeated key: the last one") << QByteArray("{\"k\": 1, \"k\": 2}");
    QTest::newRow("byte order mark and space around") << QByteArray("\xEF\xBB\xBF \n\t[ ] \r\n");
    QTest::newRow("a bare value") << QByteArray("\"only\"");
  }

  void documentsReadWhole()
  {
    QFETCH(QByteArray, text);
    // As variants: what Qt's parser makes of the same text.
    QVariant variant;
    QString error;
    QVERIFY2(tarnel::ReadJson(text, variant, error), qPrintable(error));
    QVERIFY(error.isEmpty());
    // Qt gets the text behind an added bracket, where a byte order mark would no longer stand at
    // the start and would be a stray character.
    QByteArray withoutMark = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    QJsonParseError qtError;
    // The added brackets let Qt parse a bare value, since a document's root there may have to be
    // an array or object: "only" becomes ["only"], and element 0 is the value to compare.
    const QJsonDocument document = QJsonDocument::fromJson("[" + withoutMark + "]", &qtError);
    QCOMPARE(qtError.error, QJsonParseError::NoError);
    QCOMPARE(variant, document.array().at(0).toVariant());

    // As jsoncpp values: what jsoncpp's strict parser makes of it.
    Json::Value root;
    std::string problem;
    QVERIFY2(tarnel::ReadJson(text.toStdString(), root, problem), problem.c_str());
    Json::CharReaderBuilder builder;
    // Strict mode sets the three options below to true, so it has to come before them. The
    // repeated-key row needs rejectDupKeys off, and the bare-value row needs strictRoot off.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["failIfExtra"] = false;
    builder["rejectDupKeys"] = false;
    builder["strictRoot"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value expected;
    std::string errors;
    QVERIFY2(reader->parse(withoutMark.constData(), withoutMark.constData() + withoutMark.size(), &expected, &errors),
      errors.c_str());
    QVERIFY2(root == expected, (root.toStyledString() + " against " + expected.toStyledString()).c_str());
  }

  void brokenTextsRefused_data()
  {
    QTest::addColumn<QByteArray>("text");
    // Matched as a part of the message, so a row may give the reason alone or add the place where
    // the position matters.
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "no value (line 1, column 1)";
    // The text has 11 characters; column 12 is the place just past the last one.
    QTest::newRow("cut short") << QByteArray("{\"a\": [1, 2") << "unexpected end (line 1, column 12)";
    QTest::newRow("trailing comma") << QByteArray("[1, 2,\n]") << "a value expected (line 2, column 1)";
    QTest::newRow("comment") << QByteArray("[1] // one") << "text after the end of the document (line 1, column 5)";
    QTest::newRow("two documents") << QByteArray("{} {}") << "text after the end of the document";
    QTest::newRow("a key without quotes") << QByteArray("{a: 1}") << "a key in double quotes expected";
    QTest::newRow("a missing colon") << QByteArray("{\"a\" 1}") << "':' expected after the key";
    QTest::newRow("a raw line feed in a string") << QByteArray("[\"a\nb\"]") << "a control character in a string";
    // The place reported is the opening quote, not the end of the text where the reader notices
    // the fault.
    QTest::newRow("a string not closed") << QByteArray("[\"abc") << "a string that is not closed (line 1, column 2)";
    QTest::newRow("Latin-1 text") << QByteArray("[\"caf\xE9\"]") << "a string that is not valid UTF-8";
    // C0 AF is a two-byte spelling of '/', which UTF-8 allows only as the single byte 2F.
    QTest::newRow("overlong UTF-8") << QByteArray("[\"\xC0\xAF\"]") << "a string that is not valid UTF-8";
    // These bytes would decode to U+D800, a surrogate, which UTF-8 may not encode.
    QTest::newRow("UTF-8 surrogate") << QByteArray("[\"\xED\xA0\x80\"]") << "a string that is not valid UTF-8";
    QTest::newRow("escaped lone high surrogate")
      << QByteArray("[\"\\ud83d x\"]") << "an escaped surrogate without its pair";
    QTest::newRow("escaped lone low surrogate")
      << QByteArray("[\"\\ude42\"]") << "an escaped surrogate without its pair";
    QTest::newRow("unknown escape") << QByteArray("[\"\\x41\"]") << "an unknown escape in a string";
    QTest::newRow("short unicode escape")
      << QByteArray("[\"\\u12\"]") << "a \\u escape without four hexadecimal digits";
    QTest::newRow("NaN") << QByteArray("[NaN]") << "a value expected";
    QTest::newRow("a number beyond a double") << QByteArray("[1, 1e999]") << "the number 1e999 is out of range";
    // The 0 is a complete number by itself, so the fault is the 1 that follows where a comma or
    // bracket should stand.
    QTest::newRow("a leading zero") << QByteArray("[012]") << "',' or ']' expected";
    QTest::newRow("a bare decimal point") << QByteArray("[1.]") << "no digit after its decimal point";
    QTest::newRow("single quotes") << QByteArray("['a']") << "a value expected";
    QTest::newRow("nested 200000 deep") << QByteArray(200000, '[') << "values nested more than 256 deep";
    // One level past the limit of 256, in a text that is otherwise well formed, so only the depth
    // can be the reason.
    QTest::newRow("objects nested 257 deep")
      << QByteArray(QByteArray("{\"a\":").repeated(257) + "1" + QByteArray(257, '}'))
      << "values nested more than 256 deep";
  }

  void brokenTextsRefused()
  {
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QElapsedTimer timer;
    timer.start();
    // Starts with a value, as root does below, so the checks after the call show that a failed
    // read clears the result.
    QVariant variant(42);
    QString error;
    QVERIFY(!tarnel::ReadJson(text, variant, error));
    QVERIFY(!variant.isValid());
    QVERIFY2(error.startsWith("not a JSON document: ") && error.contains(reason), qPrintable(error));
    Json::Value root(7);
    std::string problem;
    QVERIFY(!tarnel::ReadJson(text.toStdString(), root, problem));
    QVERIFY(root.isNull());
    QCOMPARE(QString::fromStdString(problem), error);
    QVERIFY(timer.elapsed() < 2000);
  }

  void limitsOfTheCaller()
  {
    tarnel::JsonLimits limits;
    limits.MaximumSize = 10;
    limits.MaximumDepth = 2;
    QVariant variant;
    QString error;
    QVERIFY(tarnel::ReadJson("[[1, 2]]", variant, error, limits));
    QVERIFY(!tarnel::ReadJson("[[[1]]]", variant, error, limits));
    QVERIFY2(error.contains("values nested more than 2 deep"), qPrintable(error));
    // 12 bytes against a limit of 10, at depth 1, so the size alone refuses it. The text before
    // has 7 bytes and fails on depth alone.
    QVERIFY(!tarnel::ReadJson("[1, 2, 3, 4]", variant, error, limits));
    QVERIFY2(error.contains("larger than 10 bytes"), qPrintable(error));
    std::vector<std::pair<std::size_t, std::size_t>> elements;
    QVERIFY(!tarnel::JsonArrayElements("[[[1]]]", 7, elements, limits));
  }

  void arrayElementsFound()
  {
    // Each element, read apart, is the element of the whole document.
    const QByteArray text = " [ {\"a\": \"]}\\\"\"}, [1, [2]] ,\"x\",7 ,{} ] ";
    // Each pair holds the offsets of an element's start and of the place just past its end, so the
    // length is second minus first. The first element has brackets and an escaped quote inside a
    // string, which must not count as structure.
    std::vector<std::pair<std::size_t, std::size_t>> elements;
    QVERIFY(tarnel::JsonArrayElements(text.constData(), text.size(), elements));
    QVariant whole;
    QString error;
    QVERIFY2(tarnel::ReadJson(text, whole, error), qPrintable(error));
    QCOMPARE(static_cast<int>(elements.size()), whole.toList().size());
    for (std::size_t index = 0; index < elements.size(); ++index)
    {
      QVariant element;
      const QByteArray part = text.mid(static_cast<int>(elements[index].first),
        static_cast<int>(elements[index].second - elements[index].first));
      QVERIFY2(tarnel::ReadJson(part, element, error), qPrintable(part));
      QCOMPARE(element, whole.toList().at(static_cast<int>(index)));
    }
    // An empty array is a success, and the five elements of the earlier call must be gone from the
    // result.
    QVERIFY(tarnel::JsonArrayElements("[]", 2, elements));
    QVERIFY(elements.empty());
    // No array, or not well formed between the elements.
    for (const char* broken : { "{}", "[1,,2]", "[1 2", "[\"a]", "[1] x", "[1}" })
    {
      QVERIFY2(!tarnel::JsonArrayElements(broken, std::strlen(broken), elements), broken);
      // In "[1,,2]" an element precedes the fault; it must not be left in the result.
      QVERIFY(elements.empty());
    }
  }

  void noExceptionLeaves()
  {
    ThrowingHandler handler;
    std::string error;
    QVERIFY(!tarnel::ReadJson("[1, \"x\"]", 8, handler, error));
    QCOMPARE(QString::fromStdString(error), QString("not enough memory to read the JSON document"));
    // A value of another type than asked, in the walk of a tree.
    Json::Value root;
    QVERIFY(tarnel::ReadJson(std::string("{\"a\": [1]}"), root, error));
    // The element is an array, so asString throws; GuardJson catches that and returns the message
    // as text.
    const std::string walked = tarnel::GuardJson([&root]() { return root["a"].asString(); });
    QCOMPARE(QString::fromStdString(walked), QString("a value has the wrong type"));
  }
};

QTEST_MAIN(TarnelJsonReaderTest)
#include "TarnelJsonReaderTest.moc"
