<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QComboBox</name>
    <message>
        <source>Open the ComboBox selection popup</source>
        <translation>Ouvrir la liste de choix de la zone de liste</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The rename of %1 to %2 was not undone: %3.</source>
        <translation>Le renommage de %1 en %2 n&apos;a pas été annulé : %3.</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>Renames are not kept for undo: there is no data folder.</source>
        <translation>Les renommages ne sont pas conservés pour l&apos;annulation : il n&apos;y a pas de dossier de données.</translation>
    </message>
    <message>
        <source>&amp;Undo this rename</source>
        <translation>&amp;Annuler ce renommage</translation>
    </message>
    <message>
        <source>This rename is no longer in the rename journal, which keeps the last %1 renames: it cannot be undone.</source>
        <translation>Ce renommage n&apos;est plus dans le journal des renommages, qui conserve les %1 derniers : il ne peut pas être annulé.</translation>
    </message>
    <message>
        <source>There is no rename of %1 to undo.</source>
        <translation>Il n&apos;y a aucun renommage de %1 à annuler.</translation>
    </message>
    <message>
        <source>this session&apos;s input file</source>
        <translation>le fichier d&apos;entrée de cette session</translation>
    </message>
</context>
<context>
    <name>stampel::Check</name>
    <message>
        <source>input is not a regular file: %1</source>
        <translation>l&apos;entrée n&apos;est pas un fichier ordinaire : %1</translation>
    </message>
    <message>
        <source>the input file&apos;s folder is not writable: %1</source>
        <translation>le dossier du fichier d&apos;entrée n&apos;est pas accessible en écriture : %1</translation>
    </message>
    <message>
        <source>%1, and so is every name with -2 to -%2</source>
        <translation>%1, de même que tout nom avec -2 à -%2</translation>
    </message>
    <message>
        <source>input file is open in %1</source>
        <translation>fichier d&apos;entrée ouvert dans %1</translation>
    </message>
    <message>
        <source>archive folder is not a folder: %1</source>
        <translation>le dossier d&apos;archive n&apos;est pas un dossier : %1</translation>
    </message>
    <message>
        <source>archive folder on another file system: %1</source>
        <translation>dossier d&apos;archive sur un autre système de fichiers : %1</translation>
    </message>
    <message>
        <source>no Trash folder: %1</source>
        <translation>aucun dossier de corbeille : %1</translation>
    </message>
</context>
<context>
    <name>stampel::DesktopNotifications</name>
    <message>
        <source>Show Stampel</source>
        <translation>Afficher Stampel</translation>
    </message>
</context>
<context>
    <name>stampel::FailureWatch</name>
    <message>
        <source>Stampel: %1 could not rename its file</source>
        <translation>Stampel : %1 n&apos;a pas pu renommer son fichier</translation>
    </message>
    <message>
        <source>Stampel: %1 caught up a missed rename</source>
        <translation>Stampel : %1 a rattrapé un renommage manqué</translation>
    </message>
    <message>
        <source>No active session</source>
        <translation>Aucune session active</translation>
    </message>
    <message>
        <source>and %1 more active sessions</source>
        <translation>et %1 autres sessions actives</translation>
    </message>
    <message>
        <source>1 failed rename since you last looked</source>
        <translation>1 renommage échoué depuis votre dernière consultation</translation>
    </message>
    <message>
        <source>%1 failed renames since you last looked</source>
        <translation>%1 renommages échoués depuis votre dernière consultation</translation>
    </message>
    <message>
        <source>1 missed rename caught up</source>
        <translation>1 renommage manqué rattrapé</translation>
    </message>
    <message>
        <source>%1 missed renames caught up</source>
        <translation>%1 renommages manqués rattrapés</translation>
    </message>
    <message>
        <source> (1 failed rename)</source>
        <translation> (1 renommage échoué)</translation>
    </message>
    <message>
        <source> (%1 failed renames)</source>
        <translation> (%1 renommages échoués)</translation>
    </message>
</context>
<context>
    <name>stampel::FileCommands</name>
    <message>
        <source>Settings (*.stj)|*.stj</source>
        <translation>Paramètres (*.stj)|*.stj</translation>
    </message>
    <message>
        <source>Save your settings</source>
        <translation>Enregistrer vos paramètres</translation>
    </message>
    <message>
        <source>Open Settings File</source>
        <translation>Ouvrir un fichier de paramètres</translation>
    </message>
</context>
<context>
    <name>stampel::Frequencies</name>
    <message>
        <source>Daily</source>
        <translation>Tous les jours</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Dimanche</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Lundi</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Mardi</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mercredi</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Jeudi</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Vendredi</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samedi</translation>
    </message>
    <message>
        <source>Weekdays</source>
        <translation>En semaine</translation>
    </message>
    <message>
        <source>Weekends</source>
        <translation>Le week-end</translation>
    </message>
</context>
<context>
    <name>stampel::HelpWindow</name>
    <message>
        <source>Stampel Help</source>
        <translation>Aide de Stampel</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>S&amp;uivant</translation>
    </message>
    <message>
        <source>&amp;Type a word to look for:</source>
        <translation>&amp;Tapez un mot à rechercher :</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>A&amp;fficher</translation>
    </message>
</context>
<context>
    <name>stampel::HistoryPane</name>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
</context>
<context>
    <name>stampel::NewName</name>
    <message>
        <source>The new filename preamble must not contain &quot;/&quot; or &quot;\&quot;: the file is renamed in its own folder.</source>
        <translation>Le préfixe du nouveau nom ne doit contenir ni « / » ni « \ » : le fichier est renommé dans son propre dossier.</translation>
    </message>
    <message>
        <source>The new filename extension must not contain &quot;/&quot; or &quot;\&quot;: the file is renamed in its own folder.</source>
        <translation>L&apos;extension du nouveau nom ne doit contenir ni « / » ni « \ » : le fichier est renommé dans son propre dossier.</translation>
    </message>
    <message>
        <source>The new filename preamble must not contain a NUL character.</source>
        <translation>Le préfixe du nouveau nom ne doit pas contenir de caractère NUL.</translation>
    </message>
    <message>
        <source>The new filename extension must not contain a NUL character.</source>
        <translation>L&apos;extension du nouveau nom ne doit pas contenir de caractère NUL.</translation>
    </message>
    <message>
        <source>The new filename preamble cannot be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>Le préfixe du nouveau nom ne peut pas être « . » ni « .. ».</translation>
    </message>
    <message>
        <source>The new filename extension cannot be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>L&apos;extension du nouveau nom ne peut pas être « . » ni « .. ».</translation>
    </message>
    <message>
        <source>The archive folder must not contain a NUL character.</source>
        <translation>Le dossier d&apos;archive ne doit pas contenir de caractère NUL.</translation>
    </message>
    <message>
        <source>The archive folder must not contain &quot;\&quot; or &quot;:&quot;: steps are separated by &quot;/&quot;.</source>
        <translation>Le dossier d&apos;archive ne doit contenir ni « \ » ni « : » : les niveaux sont séparés par « / ».</translation>
    </message>
    <message>
        <source>The archive folder must be a folder inside the input file&apos;s folder, not an absolute path.</source>
        <translation>Le dossier d&apos;archive doit être un dossier dans le dossier du fichier d&apos;entrée, pas un chemin absolu.</translation>
    </message>
    <message>
        <source>The archive folder must be a folder inside the input file&apos;s folder: no empty, &quot;.&quot; or &quot;..&quot; steps.</source>
        <translation>Le dossier d&apos;archive doit être un dossier dans le dossier du fichier d&apos;entrée : aucun niveau vide, « . » ou « .. ».</translation>
    </message>
</context>
<context>
    <name>stampel::Refusals</name>
    <message>
        <source>You forgot to set the time!</source>
        <translation>Vous avez oublié de régler l&apos;heure !</translation>
    </message>
    <message>
        <source>That is not a time! Set an hour from 1 to 12 and a minute from 00 to 59.</source>
        <translation>Ce n&apos;est pas une heure ! Choisissez une heure de 1 à 12 et une minute de 00 à 59.</translation>
    </message>
    <message>
        <source>You forgot to select a file to rename!</source>
        <translation>Vous avez oublié de choisir un fichier à renommer !</translation>
    </message>
    <message>
        <source>Removing old files needs a preamble: without one, every file named by a date alone would count as this session&apos;s. Set a preamble, or keep every file.</source>
        <translation>Pour supprimer les anciens fichiers, il faut un préfixe : sans lui, tout fichier nommé par une simple date compterait comme un fichier de cette session. Indiquez un préfixe, ou gardez tous les fichiers.</translation>
    </message>
    <message>
        <source>The computer&apos;s clock is set before the last rename of %1 (%2): nothing was renamed.</source>
        <translation>L&apos;horloge de l&apos;ordinateur indique une date antérieure au dernier renommage de %1 (%2) : rien n&apos;a été renommé.</translation>
    </message>
    <message>
        <source>%1 has renamed its file today already: %2</source>
        <translation>%1 a déjà renommé son fichier aujourd&apos;hui : %2</translation>
    </message>
</context>
<context>
    <name>stampel::SessionsList</name>
    <message>
        <source>Session</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Next rename</source>
        <translation>Prochain renommage</translation>
    </message>
    <message>
        <source>Last rename</source>
        <translation>Dernier renommage</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Input file</source>
        <translation>Fichier d&apos;entrée</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>active</source>
        <translation>active</translation>
    </message>
    <message>
        <source>inactive</source>
        <translation>inactive</translation>
    </message>
</context>
<context>
    <name>stampel::Startup</name>
    <message>
        <source>Stampel is already running, but it does not answer.
Close it (or end it) and start Stampel again.</source>
        <translation>Stampel est déjà lancé, mais ne répond pas.
Fermez-le (ou arrêtez-le) et relancez Stampel.</translation>
    </message>
</context>
<context>
    <name>stampel::TidyDialog</name>
    <message>
        <source>all</source>
        <translation>tous</translation>
    </message>
    <message>
        <source>Tidy</source>
        <translation>Ranger</translation>
    </message>
    <message>
        <source>Keep the newest dated files</source>
        <translation>Garder les fichiers datés les plus récents</translation>
    </message>
    <message>
        <source> files</source>
        <translation> fichiers</translation>
    </message>
    <message>
        <source>Keep the dated files of the last days</source>
        <translation>Garder les fichiers datés des derniers jours</translation>
    </message>
    <message>
        <source> days</source>
        <translation> jours</translation>
    </message>
    <message>
        <source>Old files</source>
        <translation>Anciens fichiers</translation>
    </message>
    <message>
        <source>Move to the Trash</source>
        <translation>Mettre à la corbeille</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Archive folder</source>
        <translation>Dossier d&apos;archive</translation>
    </message>
    <message>
        <source>none: beside the input file</source>
        <translation>aucun : à côté du fichier d&apos;entrée</translation>
    </message>
    <message>
        <source>A folder inside the input file&apos;s folder, such as old or archive/2026</source>
        <translation>Un dossier dans le dossier du fichier d&apos;entrée, comme old ou archive/2026</translation>
    </message>
    <message>
        <source>&amp;Make the archive folder when it is missing</source>
        <translation>Créer le dossier d&apos;archive s&apos;il &amp;manque</translation>
    </message>
    <message>
        <source>Make the archive folder when it is missing</source>
        <translation>Créer le dossier d&apos;archive s&apos;il manque</translation>
    </message>
    <message>
        <source>Make a new empty &amp;input file after the rename</source>
        <translation>Créer un fichier d&apos;&amp;entrée vide après le renommage</translation>
    </message>
    <message>
        <source>Make a new empty input file after the rename</source>
        <translation>Créer un fichier d&apos;entrée vide après le renommage</translation>
    </message>
    <message>
        <source>When a program holds the file open</source>
        <translation>Quand un programme garde le fichier ouvert</translation>
    </message>
    <message>
        <source>Rename it, and warn</source>
        <translation>Le renommer, et avertir</translation>
    </message>
    <message>
        <source>Copy it, then empty it (for appending programs)</source>
        <translation>Le copier, puis le vider (pour les programmes qui ajoutent à la fin)</translation>
    </message>
    <message>
        <source>A program that keeps the input file open goes on writing into the renamed file. Copying and emptying follows a program that appends; what it writes between the copy and the emptying is lost and counted in the history.</source>
        <translation>Un programme qui garde le fichier d&apos;entrée ouvert continue d&apos;écrire dans le fichier renommé. Copier puis vider suit un programme qui ajoute à la fin ; ce qu&apos;il écrit entre la copie et le vidage est perdu et compté dans l&apos;historique.</translation>
    </message>
    <message>
        <source>Keep the &amp;newest:</source>
        <translation>Garder les plus &amp;récents :</translation>
    </message>
    <message>
        <source>Keep the last &amp;days:</source>
        <translation>Garder les derniers &amp;jours :</translation>
    </message>
    <message>
        <source>&amp;Old files:</source>
        <translation>Anciens &amp;fichiers :</translation>
    </message>
    <message>
        <source>&amp;Archive folder:</source>
        <translation>Dossier d&apos;&amp;archive :</translation>
    </message>
    <message>
        <source>When &amp;open:</source>
        <translation>Si &amp;ouvert :</translation>
    </message>
    <message>
        <source>Only the session&apos;s own dated files count: its preamble, a date, an optional counter and its extension, beside the input file or in the archive folder.</source>
        <translation>Seuls comptent les fichiers datés de la session : son préfixe, une date, un compteur éventuel et son extension, à côté du fichier d&apos;entrée ou dans le dossier d&apos;archive.</translation>
    </message>
</context>
<context>
    <name>stampel::Trash</name>
    <message>
        <source>the Recycle Bin is not supported here</source>
        <translation>la Corbeille n&apos;est pas prise en charge ici</translation>
    </message>
    <message>
        <source>neither XDG_DATA_HOME nor HOME names an absolute folder</source>
        <translation>ni XDG_DATA_HOME ni HOME n&apos;indique un dossier absolu</translation>
    </message>
</context>
<context>
    <name>stampel::Undo</name>
    <message>
        <source>it was undone already, at %1</source>
        <translation>il a déjà été annulé, le %1</translation>
    </message>
    <message>
        <source>%1 is no longer there</source>
        <translation>%1 n&apos;existe plus</translation>
    </message>
    <message>
        <source>%1 is another file now, not the one that was renamed</source>
        <translation>%1 est maintenant un autre fichier, pas celui qui a été renommé</translation>
    </message>
    <message>
        <source>%1 exists again: a new input file has been written since the rename</source>
        <translation>%1 existe de nouveau : un nouveau fichier d&apos;entrée a été écrit depuis le renommage</translation>
    </message>
    <message>
        <source>%1 (error %2)</source>
        <translation>%1 (erreur %2)</translation>
    </message>
    <message>
        <source>its size changed from %1 to %2 bytes since the rename</source>
        <translation>sa taille est passée de %1 à %2 octets depuis le renommage</translation>
    </message>
    <message>
        <source>the rename journal was not updated: %1</source>
        <translation>le journal des renommages n&apos;a pas été mis à jour : %1</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1 ; %2</translation>
    </message>
</context>
<context>
    <name>stampel::Warnings</name>
    <message>
        <source>time not set</source>
        <translation>heure non définie</translation>
    </message>
    <message>
        <source>time not valid</source>
        <translation>heure non valide</translation>
    </message>
    <message>
        <source>frequency never due</source>
        <translation>fréquence jamais échue</translation>
    </message>
    <message>
        <source>no input file</source>
        <translation>aucun fichier d&apos;entrée</translation>
    </message>
    <message>
        <source>input file missing</source>
        <translation>fichier d&apos;entrée manquant</translation>
    </message>
    <message>
        <source>input is a folder</source>
        <translation>l&apos;entrée est un dossier</translation>
    </message>
    <message>
        <source>new name already taken</source>
        <translation>nouveau nom déjà pris</translation>
    </message>
    <message>
        <source>unsafe new name</source>
        <translation>nouveau nom non sûr</translation>
    </message>
    <message>
        <source>input file still open</source>
        <translation>fichier d&apos;entrée encore ouvert</translation>
    </message>
    <message>
        <source>input file open without appending</source>
        <translation>fichier d&apos;entrée ouvert sans ajout en fin</translation>
    </message>
    <message>
        <source>archive folder missing</source>
        <translation>dossier d&apos;archive manquant</translation>
    </message>
    <message>
        <source>no preamble to tell old files by</source>
        <translation>aucun préfixe pour reconnaître les anciens fichiers</translation>
    </message>
    <message>
        <source>overdue</source>
        <translation>en retard</translation>
    </message>
    <message>
        <source>%1 by %2</source>
        <translation>%1 par %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
</context>
<context>
    <name>stampel::frmAbout</name>
    <message>
        <source>About Stampel</source>
        <translation>À propos de Stampel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation>Informations &amp;système...</translation>
    </message>
    <message>
        <source>Copyright © %1 %2.
Warning: This program is provided as is, without warranty of any kind. Its makers are not liable for any loss that may arise from its use.</source>
        <translation>Copyright © %1 %2.
Avertissement : ce programme est fourni tel quel, sans garantie d&apos;aucune sorte. Ses auteurs ne sont responsables d&apos;aucune perte pouvant résulter de son utilisation.</translation>
    </message>
    <message>
        <source>Version %1.%2.%3</source>
        <translation>Version %1.%2.%3</translation>
    </message>
    <message>
        <source>System Information Is Unavailable At This Time</source>
        <translation>Les informations système ne sont pas disponibles pour le moment</translation>
    </message>
    <message>
        <source>This program will automatically rename the specified input file at the specified time and frequency to a new file name consisting of the preamble text followed by the date in the format YYMMDD.EXT where EXT is the specified file extension.</source>
        <translation>Ce programme renomme automatiquement le fichier d&apos;entrée indiqué, à l&apos;heure et à la fréquence indiquées, en un nouveau nom formé du préfixe suivi de la date au format YYMMDD.EXT, où EXT est l&apos;extension indiquée.</translation>
    </message>
</context>
<context>
    <name>stampel::frmDocument</name>
    <message>
        <source>Do you want to save the changes you made to %1?</source>
        <translation>Voulez-vous enregistrer les modifications apportées à %1 ?</translation>
    </message>
    <message>
        <source>File Details:</source>
        <translation>Fichier :</translation>
    </message>
    <message>
        <source>&amp;Input file:</source>
        <translation>Fichier d&apos;&amp;entrée :</translation>
    </message>
    <message>
        <source>File to be renamed</source>
        <translation>Le fichier à renommer</translation>
    </message>
    <message>
        <source>New filename &amp;preamble:</source>
        <translation>&amp;Préfixe du nouveau nom :</translation>
    </message>
    <message>
        <source>Text to appear in front of new file name</source>
        <translation>Texte placé au début du nouveau nom de fichier</translation>
    </message>
    <message>
        <source>New filename e&amp;xtension:</source>
        <translation>E&amp;xtension du nouveau nom :</translation>
    </message>
    <message>
        <source>New file extention (without the &quot;.&quot;)</source>
        <translation>Nouvelle extension (sans le &quot;.&quot;)</translation>
    </message>
    <message>
        <source>Timer Settings:</source>
        <translation>Minuterie :</translation>
    </message>
    <message>
        <source>Rename at &amp;time:</source>
        <translation>Renommer à l&apos;&amp;heure :</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Hour</source>
        <comment>placeholder</comment>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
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
        <translation>Fré&amp;quence :</translation>
    </message>
    <message>
        <source>How often should the file be renamed?</source>
        <translation>À quelle fréquence le fichier doit-il être renommé ?</translation>
    </message>
    <message>
        <source>&amp;Activate</source>
        <translation>Ac&amp;tiver</translation>
    </message>
    <message>
        <source>Start/Stop the timer</source>
        <translation>Démarrer ou arrêter la minuterie</translation>
    </message>
    <message>
        <source>&amp;Date format:</source>
        <translation>Format de &amp;date :</translation>
    </message>
    <message>
        <source>How the date is written in the new file name</source>
        <translation>Comment la date s&apos;écrit dans le nouveau nom de fichier</translation>
    </message>
    <message>
        <source>Add a &amp;counter to a taken name</source>
        <translation>Ajouter un &amp;compteur à un nom déjà pris</translation>
    </message>
    <message>
        <source>When the day&apos;s new name is taken, rename to the first free name with a counter instead of not renaming</source>
        <translation>Quand le nouveau nom du jour est déjà pris, renommer vers le premier nom libre avec un compteur au lieu de ne pas renommer</translation>
    </message>
    <message>
        <source>Rename &amp;Now</source>
        <translation>Renommer &amp;maintenant</translation>
    </message>
    <message>
        <source>Rename the input file now, with today&apos;s date</source>
        <translation>Renommer le fichier d&apos;entrée maintenant, avec la date du jour</translation>
    </message>
    <message>
        <source>Chec&amp;k</source>
        <translation>&amp;Vérifier</translation>
    </message>
    <message>
        <source>Look now for every reason the next rename could fail</source>
        <translation>Chercher maintenant toute raison pour laquelle le prochain renommage pourrait échouer</translation>
    </message>
    <message>
        <source>Deactivate</source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>Catch &amp;up a missed rename the same day</source>
        <translation>&amp;Rattraper le jour même un renommage manqué</translation>
    </message>
    <message>
        <source>Rename as soon as possible when the computer was off or asleep, or Stampel was not running, at the set time</source>
        <translation>Renommer dès que possible si, à l&apos;heure prévue, l&apos;ordinateur était éteint ou en veille, ou si Stampel ne tournait pas</translation>
    </message>
    <message>
        <source>&amp;Undo the last rename</source>
        <translation>Ann&amp;uler le dernier renommage</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*</source>
        <translation>Tous les fichiers (*.*)|*.*</translation>
    </message>
    <message>
        <source>Select File to Rename</source>
        <translation>Choisir le fichier à renommer</translation>
    </message>
    <message>
        <source>Input file</source>
        <translation>Fichier d&apos;entrée</translation>
    </message>
    <message>
        <source>Browse for the input file</source>
        <translation>Parcourir pour choisir le fichier d&apos;entrée</translation>
    </message>
    <message>
        <source>New filename preamble</source>
        <translation>Préfixe du nouveau nom</translation>
    </message>
    <message>
        <source>New filename extension</source>
        <translation>Extension du nouveau nom</translation>
    </message>
    <message>
        <source>Date format</source>
        <translation>Format de date</translation>
    </message>
    <message>
        <source>AM or PM</source>
        <translation>AM ou PM</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Fréquence</translation>
    </message>
    <message>
        <source>The next rename</source>
        <translation>Le prochain renommage</translation>
    </message>
    <message>
        <source>De&amp;activate</source>
        <translation>Désac&amp;tiver</translation>
    </message>
    <message>
        <source>%1: ok. Nothing found that would make the next rename fail.</source>
        <translation>%1 : ok. Rien de trouvé qui ferait échouer le prochain renommage.</translation>
    </message>
    <message>
        <source>%1: the next rename could fail:</source>
        <translation>%1 : le prochain renommage pourrait échouer :</translation>
    </message>
    <message>
        <source>Check %1</source>
        <translation>Vérifier %1</translation>
    </message>
    <message>
        <source>Tid&amp;y…</source>
        <translation>Ran&amp;ger…</translation>
    </message>
    <message>
        <source>Tidy</source>
        <translation>Ranger</translation>
    </message>
    <message>
        <source>Old dated files, an archive folder, a new input file, a file still open</source>
        <translation>Anciens fichiers datés, dossier d&apos;archive, nouveau fichier d&apos;entrée, fichier encore ouvert</translation>
    </message>
    <message>
        <source>This program will automatically rename the specified input file at the specified time and frequency to a new file name consisting of the preamble text followed by the date in the format %1.EXT where EXT is the specified file extension.</source>
        <translation>Ce programme renomme automatiquement le fichier d&apos;entrée indiqué, à l&apos;heure et à la fréquence indiquées, en un nouveau nom formé du préfixe suivi de la date au format %1.EXT, où EXT est l&apos;extension indiquée.</translation>
    </message>
    <message>
        <source>Not active</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>No next rename</source>
        <translation>Aucun prochain renommage</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>Prochain : %1</translation>
    </message>
    <message>
        <source>Last: %1</source>
        <translation>Dernier : %1</translation>
    </message>
    <message>
        <source> (catch-up)</source>
        <translation> (rattrapage)</translation>
    </message>
    <message>
        <source>then %1 old file deleted</source>
        <translation>puis %1 ancien fichier supprimé</translation>
    </message>
    <message>
        <source>then %1 old files deleted</source>
        <translation>puis %1 anciens fichiers supprimés</translation>
    </message>
    <message>
        <source>then %1 old file to the Trash</source>
        <translation>puis %1 ancien fichier à la corbeille</translation>
    </message>
    <message>
        <source>then %1 old files to the Trash</source>
        <translation>puis %1 anciens fichiers à la corbeille</translation>
    </message>
    <message>
        <source>Makes the folder %1</source>
        <translation>Crée le dossier %1</translation>
    </message>
    <message>
        <source>Copies the input file, then empties it (open by %1)</source>
        <translation>Copie le fichier d&apos;entrée, puis le vide (ouvert par %1)</translation>
    </message>
    <message>
        <source>Makes a new empty %1</source>
        <translation>Crée un nouveau %1 vide</translation>
    </message>
    <message>
        <source>Deletes: %1</source>
        <translation>Supprime : %1</translation>
    </message>
    <message>
        <source>To the Trash: %1</source>
        <translation>À la corbeille : %1</translation>
    </message>
    <message>
        <source>%1 more old file waits for the next days</source>
        <translation>%1 autre ancien fichier attend les jours suivants</translation>
    </message>
    <message>
        <source>%1 more old files wait for the next days</source>
        <translation>%1 autres anciens fichiers attendent les jours suivants</translation>
    </message>
</context>
<context>
    <name>stampel::frmMain</name>
    <message>
        <source>Log Files(*.Log)|*.Log</source>
        <translation>Fichiers journaux(*.Log)|*.Log</translation>
    </message>
    <message>
        <source>Save Stampel Log File</source>
        <translation>Enregistrer le journal de Stampel</translation>
    </message>
    <message>
        <source>Session windows</source>
        <translation>Fenêtres de session</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>Save &amp;Log File As...</source>
        <translation>Enregistrer le &amp;journal sous...</translation>
    </message>
    <message>
        <source>&amp;Map Network Drive...</source>
        <translation>&amp;Connecter un lecteur réseau...</translation>
    </message>
    <message>
        <source>Start Stampel &amp;when I log in</source>
        <translation>&amp;Lancer Stampel à l&apos;ouverture de session</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Barre d&apos;outils</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Barre d&apos;é&amp;tat</translation>
    </message>
    <message>
        <source>S&amp;essions</source>
        <translation>&amp;Sessions</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>Fe&amp;nêtre</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>&amp;Nouvelle fenêtre</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>Tile &amp;Horizontal</source>
        <translation>Mosaïque &amp;horizontale</translation>
    </message>
    <message>
        <source>Tile &amp;Vertical</source>
        <translation>Mosaïque &amp;verticale</translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation>&amp;Réorganiser les icônes</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&amp;Search For Help On...</source>
        <translation>&amp;Rechercher dans l&apos;aide...</translation>
    </message>
    <message>
        <source>&amp;About Stampel</source>
        <translation>À &amp;propos de Stampel</translation>
    </message>
    <message>
        <source>E&amp;xit Stampel</source>
        <translation>&amp;Quitter Stampel</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Map Network Drive</source>
        <translation>Connecter un lecteur réseau</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>More toolbar buttons</source>
        <translation>Autres boutons de la barre d&apos;outils</translation>
    </message>
    <message>
        <source>This desktop has no program that shows the network locations. Connect the network drive in your file manager instead.</source>
        <translation>Ce bureau n&apos;a aucun programme qui affiche les emplacements réseau. Connectez plutôt le lecteur réseau dans votre gestionnaire de fichiers.</translation>
    </message>
    <message>
        <source>%1
This settings file does not exist.</source>
        <translation>%1
Ce fichier de paramètres n&apos;existe pas.</translation>
    </message>
</context>
</TS>
