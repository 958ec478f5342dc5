<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QComboBox</name>
    <message>
        <source>Open the ComboBox selection popup</source>
        <translation>Die Auswahlliste des Kombinationsfelds öffnen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The rename of %1 to %2 was not undone: %3.</source>
        <translation>Die Umbenennung von %1 in %2 wurde nicht rückgängig gemacht: %3.</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Im Ordner zeigen</translation>
    </message>
    <message>
        <source>Renames are not kept for undo: there is no data folder.</source>
        <translation>Umbenennungen werden nicht zum Rückgängigmachen aufbewahrt: Es gibt keinen Datenordner.</translation>
    </message>
    <message>
        <source>&amp;Undo this rename</source>
        <translation>Diese Umbenennung &amp;rückgängig machen</translation>
    </message>
    <message>
        <source>This rename is no longer in the rename journal, which keeps the last %1 renames: it cannot be undone.</source>
        <translation>Diese Umbenennung steht nicht mehr im Umbenennungsprotokoll, das die letzten %1 Umbenennungen aufbewahrt: Sie kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>There is no rename of %1 to undo.</source>
        <translation>Es gibt keine Umbenennung von %1, die rückgängig gemacht werden kann.</translation>
    </message>
    <message>
        <source>this session&apos;s input file</source>
        <translation>die Eingabedatei dieser Sitzung</translation>
    </message>
</context>
<context>
    <name>stampel::Check</name>
    <message>
        <source>input is not a regular file: %1</source>
        <translation>Eingabe ist keine gewöhnliche Datei: %1</translation>
    </message>
    <message>
        <source>the input file&apos;s folder is not writable: %1</source>
        <translation>der Ordner der Eingabedatei ist nicht beschreibbar: %1</translation>
    </message>
    <message>
        <source>%1, and so is every name with -2 to -%2</source>
        <translation>%1, ebenso jeder Name mit -2 bis -%2</translation>
    </message>
    <message>
        <source>input file is open in %1</source>
        <translation>Eingabedatei ist geöffnet in %1</translation>
    </message>
    <message>
        <source>archive folder is not a folder: %1</source>
        <translation>Archivordner ist kein Ordner: %1</translation>
    </message>
    <message>
        <source>archive folder on another file system: %1</source>
        <translation>Archivordner auf einem anderen Dateisystem: %1</translation>
    </message>
    <message>
        <source>no Trash folder: %1</source>
        <translation>kein Papierkorb-Ordner: %1</translation>
    </message>
</context>
<context>
    <name>stampel::DesktopNotifications</name>
    <message>
        <source>Show Stampel</source>
        <translation>Stampel zeigen</translation>
    </message>
</context>
<context>
    <name>stampel::FailureWatch</name>
    <message>
        <source>Stampel: %1 could not rename its file</source>
        <translation>Stampel: %1 konnte seine Datei nicht umbenennen</translation>
    </message>
    <message>
        <source>Stampel: %1 caught up a missed rename</source>
        <translation>Stampel: %1 hat eine verpasste Umbenennung nachgeholt</translation>
    </message>
    <message>
        <source>No active session</source>
        <translation>Keine aktive Sitzung</translation>
    </message>
    <message>
        <source>and %1 more active sessions</source>
        <translation>und %1 weitere aktive Sitzungen</translation>
    </message>
    <message>
        <source>1 failed rename since you last looked</source>
        <translation>1 fehlgeschlagene Umbenennung seit Ihrem letzten Blick</translation>
    </message>
    <message>
        <source>%1 failed renames since you last looked</source>
        <translation>%1 fehlgeschlagene Umbenennungen seit Ihrem letzten Blick</translation>
    </message>
    <message>
        <source>1 missed rename caught up</source>
        <translation>1 verpasste Umbenennung nachgeholt</translation>
    </message>
    <message>
        <source>%1 missed renames caught up</source>
        <translation>%1 verpasste Umbenennungen nachgeholt</translation>
    </message>
    <message>
        <source> (1 failed rename)</source>
        <translation> (1 fehlgeschlagene Umbenennung)</translation>
    </message>
    <message>
        <source> (%1 failed renames)</source>
        <translation> (%1 fehlgeschlagene Umbenennungen)</translation>
    </message>
</context>
<context>
    <name>stampel::FileCommands</name>
    <message>
        <source>Settings (*.stj)|*.stj</source>
        <translation>Einstellungen (*.stj)|*.stj</translation>
    </message>
    <message>
        <source>Save your settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Open Settings File</source>
        <translation>Einstellungsdatei öffnen</translation>
    </message>
</context>
<context>
    <name>stampel::Frequencies</name>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>Weekdays</source>
        <translation>Werktags</translation>
    </message>
    <message>
        <source>Weekends</source>
        <translation>Am Wochenende</translation>
    </message>
</context>
<context>
    <name>stampel::HelpWindow</name>
    <message>
        <source>Stampel Help</source>
        <translation>Stampel-Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;Type a word to look for:</source>
        <translation>Such&amp;begriff eingeben:</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>&amp;Anzeigen</translation>
    </message>
</context>
<context>
    <name>stampel::HistoryPane</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
</context>
<context>
    <name>stampel::NewName</name>
    <message>
        <source>The new filename preamble must not contain &quot;/&quot; or &quot;\&quot;: the file is renamed in its own folder.</source>
        <translation>Das Präfix des neuen Dateinamens darf kein „/“ und kein „\“ enthalten: Die Datei wird in ihrem eigenen Ordner umbenannt.</translation>
    </message>
    <message>
        <source>The new filename extension must not contain &quot;/&quot; or &quot;\&quot;: the file is renamed in its own folder.</source>
        <translation>Die Endung des neuen Dateinamens darf kein „/“ und kein „\“ enthalten: Die Datei wird in ihrem eigenen Ordner umbenannt.</translation>
    </message>
    <message>
        <source>The new filename preamble must not contain a NUL character.</source>
        <translation>Das Präfix des neuen Dateinamens darf kein NUL-Zeichen enthalten.</translation>
    </message>
    <message>
        <source>The new filename extension must not contain a NUL character.</source>
        <translation>Die Endung des neuen Dateinamens darf kein NUL-Zeichen enthalten.</translation>
    </message>
    <message>
        <source>The new filename preamble cannot be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>Das Präfix des neuen Dateinamens darf nicht „.“ oder „..“ sein.</translation>
    </message>
    <message>
        <source>The new filename extension cannot be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>Die Endung des neuen Dateinamens darf nicht „.“ oder „..“ sein.</translation>
    </message>
    <message>
        <source>The archive folder must not contain a NUL character.</source>
        <translation>Der Archivordner darf kein NUL-Zeichen enthalten.</translation>
    </message>
    <message>
        <source>The archive folder must not contain &quot;\&quot; or &quot;:&quot;: steps are separated by &quot;/&quot;.</source>
        <translation>Der Archivordner darf kein „\“ und keinen „:“ enthalten: Die Ordnerstufen werden durch „/“ getrennt.</translation>
    </message>
    <message>
        <source>The archive folder must be a folder inside the input file&apos;s folder, not an absolute path.</source>
        <translation>Der Archivordner muss ein Ordner im Ordner der Eingabedatei sein, kein absoluter Pfad.</translation>
    </message>
    <message>
        <source>The archive folder must be a folder inside the input file&apos;s folder: no empty, &quot;.&quot; or &quot;..&quot; steps.</source>
        <translation>Der Archivordner muss ein Ordner im Ordner der Eingabedatei sein: keine leeren Stufen und keine Stufen „.“ oder „..“.</translation>
    </message>
</context>
<context>
    <name>stampel::Refusals</name>
    <message>
        <source>You forgot to set the time!</source>
        <translation>Sie haben vergessen, die Zeit einzustellen!</translation>
    </message>
    <message>
        <source>That is not a time! Set an hour from 1 to 12 and a minute from 00 to 59.</source>
        <translation>Das ist keine Uhrzeit! Stellen Sie eine Stunde von 1 bis 12 und eine Minute von 00 bis 59 ein.</translation>
    </message>
    <message>
        <source>You forgot to select a file to rename!</source>
        <translation>Sie haben vergessen, eine Datei zum Umbenennen auszuwählen!</translation>
    </message>
    <message>
        <source>Removing old files needs a preamble: without one, every file named by a date alone would count as this session&apos;s. Set a preamble, or keep every file.</source>
        <translation>Zum Entfernen alter Dateien braucht es ein Präfix: Ohne eines zählte jede Datei, die nur nach einem Datum benannt ist, zu dieser Sitzung. Geben Sie ein Präfix an oder behalten Sie alle Dateien.</translation>
    </message>
    <message>
        <source>The computer&apos;s clock is set before the last rename of %1 (%2): nothing was renamed.</source>
        <translation>Die Uhr des Computers steht vor der letzten Umbenennung von %1 (%2): Es wurde nichts umbenannt.</translation>
    </message>
    <message>
        <source>%1 has renamed its file today already: %2</source>
        <translation>%1 hat seine Datei heute schon umbenannt: %2</translation>
    </message>
</context>
<context>
    <name>stampel::SessionsList</name>
    <message>
        <source>Session</source>
        <translation>Sitzung</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Next rename</source>
        <translation>Nächste Umbenennung</translation>
    </message>
    <message>
        <source>Last rename</source>
        <translation>Letzte Umbenennung</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Input file</source>
        <translation>Eingabedatei</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sitzungen</translation>
    </message>
    <message>
        <source>active</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>inactive</source>
        <translation>inaktiv</translation>
    </message>
</context>
<context>
    <name>stampel::Startup</name>
    <message>
        <source>Stampel is already running, but it does not answer.
Close it (or end it) and start Stampel again.</source>
        <translation>Stampel läuft bereits, antwortet aber nicht.
Schließen (oder beenden) Sie es und starten Sie Stampel erneut.</translation>
    </message>
</context>
<context>
    <name>stampel::TidyDialog</name>
    <message>
        <source>all</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>Tidy</source>
        <translation>Aufräumen</translation>
    </message>
    <message>
        <source>Keep the newest dated files</source>
        <translation>Die neuesten datierten Dateien behalten</translation>
    </message>
    <message>
        <source> files</source>
        <translation> Dateien</translation>
    </message>
    <message>
        <source>Keep the dated files of the last days</source>
        <translation>Die datierten Dateien der letzten Tage behalten</translation>
    </message>
    <message>
        <source> days</source>
        <translation> Tage</translation>
    </message>
    <message>
        <source>Old files</source>
        <translation>Alte Dateien</translation>
    </message>
    <message>
        <source>Move to the Trash</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Archive folder</source>
        <translation>Archivordner</translation>
    </message>
    <message>
        <source>none: beside the input file</source>
        <translation>keiner: neben der Eingabedatei</translation>
    </message>
    <message>
        <source>A folder inside the input file&apos;s folder, such as old or archive/2026</source>
        <translation>Ein Ordner im Ordner der Eingabedatei, etwa old oder archiv/2026</translation>
    </message>
    <message>
        <source>&amp;Make the archive folder when it is missing</source>
        <translation>Archivordner anlegen, wenn er &amp;fehlt</translation>
    </message>
    <message>
        <source>Make the archive folder when it is missing</source>
        <translation>Archivordner anlegen, wenn er fehlt</translation>
    </message>
    <message>
        <source>Make a new empty &amp;input file after the rename</source>
        <translation>Nach dem Umbenennen eine neue leere &amp;Eingabedatei anlegen</translation>
    </message>
    <message>
        <source>Make a new empty input file after the rename</source>
        <translation>Nach dem Umbenennen eine neue leere Eingabedatei anlegen</translation>
    </message>
    <message>
        <source>When a program holds the file open</source>
        <translation>Wenn ein Programm die Datei geöffnet hält</translation>
    </message>
    <message>
        <source>Rename it, and warn</source>
        <translation>Umbenennen und warnen</translation>
    </message>
    <message>
        <source>Copy it, then empty it (for appending programs)</source>
        <translation>Kopieren, dann leeren (für anhängende Programme)</translation>
    </message>
    <message>
        <source>A program that keeps the input file open goes on writing into the renamed file. Copying and emptying follows a program that appends; what it writes between the copy and the emptying is lost and counted in the history.</source>
        <translation>Ein Programm, das die Eingabedatei geöffnet hält, schreibt in die umbenannte Datei weiter. Kopieren und Leeren folgt einem anhängenden Programm; was es zwischen dem Kopieren und dem Leeren schreibt, geht verloren und wird im Verlauf gezählt.</translation>
    </message>
    <message>
        <source>Keep the &amp;newest:</source>
        <translation>Die &amp;neuesten behalten:</translation>
    </message>
    <message>
        <source>Keep the last &amp;days:</source>
        <translation>Die letzten &amp;Tage behalten:</translation>
    </message>
    <message>
        <source>&amp;Old files:</source>
        <translation>Alte &amp;Dateien:</translation>
    </message>
    <message>
        <source>&amp;Archive folder:</source>
        <translation>A&amp;rchivordner:</translation>
    </message>
    <message>
        <source>When &amp;open:</source>
        <translation>Wenn ge&amp;öffnet:</translation>
    </message>
    <message>
        <source>Only the session&apos;s own dated files count: its preamble, a date, an optional counter and its extension, beside the input file or in the archive folder.</source>
        <translation>Nur die eigenen datierten Dateien der Sitzung zählen: ihr Präfix, ein Datum, ein möglicher Zähler und ihre Endung, neben der Eingabedatei oder im Archivordner.</translation>
    </message>
</context>
<context>
    <name>stampel::Trash</name>
    <message>
        <source>the Recycle Bin is not supported here</source>
        <translation>der Papierkorb wird hier nicht unterstützt</translation>
    </message>
    <message>
        <source>neither XDG_DATA_HOME nor HOME names an absolute folder</source>
        <translation>weder XDG_DATA_HOME noch HOME nennt einen absoluten Ordner</translation>
    </message>
</context>
<context>
    <name>stampel::Undo</name>
    <message>
        <source>it was undone already, at %1</source>
        <translation>sie wurde schon rückgängig gemacht, am %1</translation>
    </message>
    <message>
        <source>%1 is no longer there</source>
        <translation>%1 ist nicht mehr da</translation>
    </message>
    <message>
        <source>%1 is another file now, not the one that was renamed</source>
        <translation>%1 ist jetzt eine andere Datei, nicht die umbenannte</translation>
    </message>
    <message>
        <source>%1 exists again: a new input file has been written since the rename</source>
        <translation>%1 gibt es wieder: Seit der Umbenennung wurde eine neue Eingabedatei geschrieben</translation>
    </message>
    <message>
        <source>%1 (error %2)</source>
        <translation>%1 (Fehler %2)</translation>
    </message>
    <message>
        <source>its size changed from %1 to %2 bytes since the rename</source>
        <translation>ihre Größe hat sich seit der Umbenennung von %1 auf %2 Byte geändert</translation>
    </message>
    <message>
        <source>the rename journal was not updated: %1</source>
        <translation>das Umbenennungsprotokoll wurde nicht aktualisiert: %1</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
</context>
<context>
    <name>stampel::Warnings</name>
    <message>
        <source>time not set</source>
        <translation>Zeit nicht eingestellt</translation>
    </message>
    <message>
        <source>time not valid</source>
        <translation>Zeit ungültig</translation>
    </message>
    <message>
        <source>frequency never due</source>
        <translation>Häufigkeit nie fällig</translation>
    </message>
    <message>
        <source>no input file</source>
        <translation>keine Eingabedatei</translation>
    </message>
    <message>
        <source>input file missing</source>
        <translation>Eingabedatei fehlt</translation>
    </message>
    <message>
        <source>input is a folder</source>
        <translation>Eingabe ist ein Ordner</translation>
    </message>
    <message>
        <source>new name already taken</source>
        <translation>neuer Name schon belegt</translation>
    </message>
    <message>
        <source>unsafe new name</source>
        <translation>unsicherer neuer Name</translation>
    </message>
    <message>
        <source>input file still open</source>
        <translation>Eingabedatei noch geöffnet</translation>
    </message>
    <message>
        <source>input file open without appending</source>
        <translation>Eingabedatei ohne Anhängen geöffnet</translation>
    </message>
    <message>
        <source>archive folder missing</source>
        <translation>Archivordner fehlt</translation>
    </message>
    <message>
        <source>no preamble to tell old files by</source>
        <translation>kein Präfix, an dem alte Dateien zu erkennen sind</translation>
    </message>
    <message>
        <source>overdue</source>
        <translation>überfällig</translation>
    </message>
    <message>
        <source>%1 by %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>stampel::frmAbout</name>
    <message>
        <source>About Stampel</source>
        <translation>Über Stampel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation>&amp;Systeminformationen...</translation>
    </message>
    <message>
        <source>Copyright © %1 %2.
Warning: This program is provided as is, without warranty of any kind. Its makers are not liable for any loss that may arise from its use.</source>
        <translation>Copyright © %1 %2.
Warnung: Dieses Programm wird ohne Mängelgewähr und ohne jede Garantie bereitgestellt. Seine Urheber haften für keinen Schaden, der aus seiner Verwendung entstehen kann.</translation>
    </message>
    <message>
        <source>Version %1.%2.%3</source>
        <translation>Version %1.%2.%3</translation>
    </message>
    <message>
        <source>System Information Is Unavailable At This Time</source>
        <translation>Systeminformationen sind zurzeit nicht verfügbar</translation>
    </message>
    <message>
        <source>This program will automatically rename the specified input file at the specified time and frequency to a new file name consisting of the preamble text followed by the date in the format YYMMDD.EXT where EXT is the specified file extension.</source>
        <translation>Dieses Programm benennt die angegebene Eingabedatei zur angegebenen Zeit und Häufigkeit automatisch in einen neuen Dateinamen um, der aus dem Präfix und dem Datum im Format YYMMDD.EXT besteht, wobei EXT die angegebene Dateiendung ist.</translation>
    </message>
</context>
<context>
    <name>stampel::frmDocument</name>
    <message>
        <source>Do you want to save the changes you made to %1?</source>
        <translation>Möchten Sie die Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>File Details:</source>
        <translation>Dateiangaben:</translation>
    </message>
    <message>
        <source>&amp;Input file:</source>
        <translation>&amp;Eingabedatei:</translation>
    </message>
    <message>
        <source>File to be renamed</source>
        <translation>Die umzubenennende Datei</translation>
    </message>
    <message>
        <source>New filename &amp;preamble:</source>
        <translation>Präf&amp;ix des neuen Dateinamens:</translation>
    </message>
    <message>
        <source>Text to appear in front of new file name</source>
        <translation>Text am Anfang des neuen Dateinamens</translation>
    </message>
    <message>
        <source>New filename e&amp;xtension:</source>
        <translation>E&amp;ndung des neuen Dateinamens:</translation>
    </message>
    <message>
        <source>New file extention (without the &quot;.&quot;)</source>
        <translation>Neue Dateiendung (ohne den &quot;.&quot;)</translation>
    </message>
    <message>
        <source>Timer Settings:</source>
        <translation>Zeitplan:</translation>
    </message>
    <message>
        <source>Rename at &amp;time:</source>
        <translation>Umbenennen &amp;um:</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Hour</source>
        <comment>placeholder</comment>
        <translation>Std.</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>AM/PM</source>
        <translation>AM/PM</translation>
    </message>
    <message>
        <source>Fre&amp;quency:</source>
        <translation>Häufi&amp;gkeit:</translation>
    </message>
    <message>
        <source>How often should the file be renamed?</source>
        <translation>Wie oft soll die Datei umbenannt werden?</translation>
    </message>
    <message>
        <source>&amp;Activate</source>
        <translation>A&amp;ktivieren</translation>
    </message>
    <message>
        <source>Start/Stop the timer</source>
        <translation>Den Zeitplan starten oder anhalten</translation>
    </message>
    <message>
        <source>&amp;Date format:</source>
        <translation>Datumsfor&amp;mat:</translation>
    </message>
    <message>
        <source>How the date is written in the new file name</source>
        <translation>Wie das Datum im neuen Dateinamen geschrieben wird</translation>
    </message>
    <message>
        <source>Add a &amp;counter to a taken name</source>
        <translation>&amp;Zähler an einen belegten Namen anhängen</translation>
    </message>
    <message>
        <source>When the day&apos;s new name is taken, rename to the first free name with a counter instead of not renaming</source>
        <translation>Wenn der neue Name des Tages belegt ist, in den ersten freien Namen mit Zähler umbenennen, statt nicht umzubenennen</translation>
    </message>
    <message>
        <source>Rename &amp;Now</source>
        <translation>&amp;Jetzt umbenennen</translation>
    </message>
    <message>
        <source>Rename the input file now, with today&apos;s date</source>
        <translation>Die Eingabedatei jetzt mit dem heutigen Datum umbenennen</translation>
    </message>
    <message>
        <source>Chec&amp;k</source>
        <translation>&amp;Prüfen</translation>
    </message>
    <message>
        <source>Look now for every reason the next rename could fail</source>
        <translation>Jetzt nach jedem Grund suchen, aus dem die nächste Umbenennung fehlschlagen könnte</translation>
    </message>
    <message>
        <source>Deactivate</source>
        <translation>Deaktivieren</translation>
    </message>
    <message>
        <source>Catch &amp;up a missed rename the same day</source>
        <translation>Verpasste Umbenennung am selben Tag na&amp;chholen</translation>
    </message>
    <message>
        <source>Rename as soon as possible when the computer was off or asleep, or Stampel was not running, at the set time</source>
        <translation>So bald wie möglich umbenennen, wenn der Computer zur eingestellten Zeit aus war oder schlief oder Stampel nicht lief</translation>
    </message>
    <message>
        <source>&amp;Undo the last rename</source>
        <translation>Letzte Umbenennung &amp;rückgängig machen</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*</source>
        <translation>Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Select File to Rename</source>
        <translation>Umzubenennende Datei wählen</translation>
    </message>
    <message>
        <source>Input file</source>
        <translation>Eingabedatei</translation>
    </message>
    <message>
        <source>Browse for the input file</source>
        <translation>Nach der Eingabedatei suchen</translation>
    </message>
    <message>
        <source>New filename preamble</source>
        <translation>Präfix des neuen Dateinamens</translation>
    </message>
    <message>
        <source>New filename extension</source>
        <translation>Endung des neuen Dateinamens</translation>
    </message>
    <message>
        <source>Date format</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>AM or PM</source>
        <translation>AM oder PM</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Häufigkeit</translation>
    </message>
    <message>
        <source>The next rename</source>
        <translation>Die nächste Umbenennung</translation>
    </message>
    <message>
        <source>De&amp;activate</source>
        <translation>Dea&amp;ktivieren</translation>
    </message>
    <message>
        <source>%1: ok. Nothing found that would make the next rename fail.</source>
        <translation>%1: in Ordnung. Nichts gefunden, woran die nächste Umbenennung scheitern würde.</translation>
    </message>
    <message>
        <source>%1: the next rename could fail:</source>
        <translation>%1: Die nächste Umbenennung könnte fehlschlagen:</translation>
    </message>
    <message>
        <source>Check %1</source>
        <translation>%1 prüfen</translation>
    </message>
    <message>
        <source>Tid&amp;y…</source>
        <translation>Aufr&amp;äumen…</translation>
    </message>
    <message>
        <source>Tidy</source>
        <translation>Aufräumen</translation>
    </message>
    <message>
        <source>Old dated files, an archive folder, a new input file, a file still open</source>
        <translation>Alte datierte Dateien, ein Archivordner, eine neue Eingabedatei, eine noch geöffnete Datei</translation>
    </message>
    <message>
        <source>This program will automatically rename the specified input file at the specified time and frequency to a new file name consisting of the preamble text followed by the date in the format %1.EXT where EXT is the specified file extension.</source>
        <translation>Dieses Programm benennt die angegebene Eingabedatei zur angegebenen Zeit und Häufigkeit automatisch in einen neuen Dateinamen um, der aus dem Präfix und dem Datum im Format %1.EXT besteht, wobei EXT die angegebene Dateiendung ist.</translation>
    </message>
    <message>
        <source>Not active</source>
        <translation>Nicht aktiv</translation>
    </message>
    <message>
        <source>No next rename</source>
        <translation>Keine nächste Umbenennung</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>Nächste: %1</translation>
    </message>
    <message>
        <source>Last: %1</source>
        <translation>Letzte: %1</translation>
    </message>
    <message>
        <source> (catch-up)</source>
        <translation> (nachgeholt)</translation>
    </message>
    <message>
        <source>then %1 old file deleted</source>
        <translation>dann %1 alte Datei gelöscht</translation>
    </message>
    <message>
        <source>then %1 old files deleted</source>
        <translation>dann %1 alte Dateien gelöscht</translation>
    </message>
    <message>
        <source>then %1 old file to the Trash</source>
        <translation>dann %1 alte Datei in den Papierkorb</translation>
    </message>
    <message>
        <source>then %1 old files to the Trash</source>
        <translation>dann %1 alte Dateien in den Papierkorb</translation>
    </message>
    <message>
        <source>Makes the folder %1</source>
        <translation>Legt den Ordner %1 an</translation>
    </message>
    <message>
        <source>Copies the input file, then empties it (open by %1)</source>
        <translation>Kopiert die Eingabedatei und leert sie dann (geöffnet von %1)</translation>
    </message>
    <message>
        <source>Makes a new empty %1</source>
        <translation>Legt eine neue leere %1 an</translation>
    </message>
    <message>
        <source>Deletes: %1</source>
        <translation>Löscht: %1</translation>
    </message>
    <message>
        <source>To the Trash: %1</source>
        <translation>In den Papierkorb: %1</translation>
    </message>
    <message>
        <source>%1 more old file waits for the next days</source>
        <translation>%1 weitere alte Datei wartet auf die nächsten Tage</translation>
    </message>
    <message>
        <source>%1 more old files wait for the next days</source>
        <translation>%1 weitere alte Dateien warten auf die nächsten Tage</translation>
    </message>
</context>
<context>
    <name>stampel::frmMain</name>
    <message>
        <source>Log Files(*.Log)|*.Log</source>
        <translation>Protokolldateien(*.Log)|*.Log</translation>
    </message>
    <message>
        <source>Save Stampel Log File</source>
        <translation>Stampel-Protokolldatei speichern</translation>
    </message>
    <message>
        <source>Session windows</source>
        <translation>Sitzungsfenster</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save &amp;Log File As...</source>
        <translation>&amp;Protokolldatei speichern unter...</translation>
    </message>
    <message>
        <source>&amp;Map Network Drive...</source>
        <translation>Netzlaufwerk &amp;verbinden...</translation>
    </message>
    <message>
        <source>Start Stampel &amp;when I log in</source>
        <translation>Stampel beim &amp;Anmelden starten</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Symbolleiste</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Status&amp;leiste</translation>
    </message>
    <message>
        <source>S&amp;essions</source>
        <translation>Si&amp;tzungen</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>&amp;Neues Fenster</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Überlappend</translation>
    </message>
    <message>
        <source>Tile &amp;Horizontal</source>
        <translation>&amp;Horizontal nebeneinander</translation>
    </message>
    <message>
        <source>Tile &amp;Vertical</source>
        <translation>&amp;Vertikal nebeneinander</translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation>&amp;Symbole anordnen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Search For Help On...</source>
        <translation>Hilfe &amp;durchsuchen...</translation>
    </message>
    <message>
        <source>&amp;About Stampel</source>
        <translation>Ü&amp;ber Stampel</translation>
    </message>
    <message>
        <source>E&amp;xit Stampel</source>
        <translation>Stampel b&amp;eenden</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Map Network Drive</source>
        <translation>Netzlaufwerk verbinden</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Symbolleiste</translation>
    </message>
    <message>
        <source>More toolbar buttons</source>
        <translation>Weitere Schaltflächen der Symbolleiste</translation>
    </message>
    <message>
        <source>This desktop has no program that shows the network locations. Connect the network drive in your file manager instead.</source>
        <translation>Diese Arbeitsumgebung hat kein Programm, das die Netzwerkorte zeigt. Verbinden Sie das Netzlaufwerk stattdessen in Ihrer Dateiverwaltung.</translation>
    </message>
    <message>
        <source>%1
This settings file does not exist.</source>
        <translation>%1
Diese Einstellungsdatei gibt es nicht.</translation>
    </message>
</context>
</TS>
