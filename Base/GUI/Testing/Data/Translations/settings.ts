<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>qTarnelApplicationTestProgram</name>
    <message>
        <source>Hello</source>
        <translation>Bonjour</translation>
    </message>
</context>
<context>
    <name>qTarnelApplication</name>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
</context>
</TS>
