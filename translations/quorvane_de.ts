<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en" language="de_DE">
  <context>
    <name>Core</name>
    <message>
      <source>%1 was not found.</source>
      <translation>%1 wurde nicht gefunden.</translation>
    </message>
    <message>
      <source>%1 contains an invalid path.</source>
      <translation>%1 enthält einen ungültigen Pfad.</translation>
    </message>
    <message>
      <source>%1 could not be opened because there are too many open files.</source>
      <translation>%1 konnte nicht geöffnet werden, weil zu viele Dateien geöffnet sind.</translation>
    </message>
    <message>
      <source>Access to %1 was denied.</source>
      <translation>Der Zugriff auf %1 wurde verweigert.</translation>
    </message>
    <message>
      <source>An unsupported or invalid file handle was associated with %1.</source>
      <translation>Mit %1 war ein nicht unterstütztes oder ungültiges Datei-Handle verbunden.</translation>
    </message>
    <message>
      <source>%1 could not be removed because it is the current directory.</source>
      <translation>%1 konnte nicht entfernt werden, weil es der aktuelle Ordner ist.</translation>
    </message>
    <message>
      <source>%1 could not be created because the directory is full.</source>
      <translation>%1 konnte nicht angelegt werden, weil der Ordner voll ist.</translation>
    </message>
    <message>
      <source>Seek failed on %1</source>
      <translation>Positionieren in %1 fehlgeschlagen</translation>
    </message>
    <message>
      <source>A hardware I/O error was reported while accessing %1.</source>
      <translation>Beim Zugriff auf %1 wurde ein Hardware-E/A-Fehler gemeldet.</translation>
    </message>
    <message>
      <source>A sharing violation occurred while accessing %1.</source>
      <translation>Beim Zugriff auf %1 trat eine Freigabeverletzung auf.</translation>
    </message>
    <message>
      <source>A locking violation occurred while accessing %1.</source>
      <translation>Beim Zugriff auf %1 trat eine Sperrverletzung auf.</translation>
    </message>
    <message>
      <source>Disk full while accessing %1.</source>
      <translation>Datenträger voll beim Zugriff auf %1.</translation>
    </message>
    <message>
      <source>An attempt was made to access %1 past its end.</source>
      <translation>Es wurde versucht, hinter dem Ende von %1 zuzugreifen.</translation>
    </message>
    <message>
      <source>An unspecified error occurred while accessing %1.</source>
      <translation>Beim Zugriff auf %1 trat ein nicht näher bestimmter Fehler auf.</translation>
    </message>
    <message>
      <source>Pass %1</source>
      <translation>Durchgang %1</translation>
    </message>
    <message>
      <source>Please enter no more than %1 characters.</source>
      <translation>Bitte geben Sie nicht mehr als %1 Zeichen ein.</translation>
    </message>
    <message>
      <source>The options were not saved. %1 The new options apply until the program ends.</source>
      <translation>Die Optionen wurden nicht gespeichert. %1 Die neuen Optionen gelten bis zum Programmende.</translation>
    </message>
    <message>
      <source>%1 is no longer the file that was encrypted: it was changed or replaced meanwhile. It was neither wiped nor deleted, and the encrypted file was kept.</source>
      <translation>%1 ist nicht mehr die Datei, die verschlüsselt wurde: Sie wurde inzwischen geändert oder ersetzt. Sie wurde weder überschrieben noch gelöscht, und die verschlüsselte Datei wurde behalten.</translation>
    </message>
    <message>
      <source>%1 has other hard links, and wiping it would also zero the files they name. It was neither wiped nor deleted, and the encrypted file was kept.</source>
      <translation>%1 hat weitere harte Links, und das Überschreiben würde auch die Dateien leeren, die sie benennen. Sie wurde weder überschrieben noch gelöscht, und die verschlüsselte Datei wurde behalten.</translation>
    </message>
    <message>
      <source>%1 was wiped, but another file was put under its name meanwhile; that file was not deleted.</source>
      <translation>%1 wurde überschrieben, aber inzwischen wurde eine andere Datei unter ihren Namen gelegt; diese Datei wurde nicht gelöscht.</translation>
    </message>
    <message>
      <source>Reading back %1 did not give back %2 byte for byte, so %2 was neither wiped nor deleted.</source>
      <translation>Das Zurücklesen von %1 ergab nicht Byte für Byte %2, daher wurde %2 weder überschrieben noch gelöscht.</translation>
    </message>
    <message>
      <source>System registry entries have been removed and the INI file (if any) was deleted.

Left in place:%1</source>
      <translation>Die Einträge der Systemregistrierung wurden entfernt und die INI-Datei (falls vorhanden) wurde gelöscht.

Belassen:%1</translation>
    </message>
    <message>
      <source>Not all of the system registry entries (or INI file) were removed.

Left in place:%1</source>
      <translation>Nicht alle Einträge der Systemregistrierung (oder die INI-Datei) wurden entfernt.

Belassen:%1</translation>
    </message>
    <message>
      <source>Cancelling Decryption.</source>
      <translation>Entschlüsselung wird abgebrochen.</translation>
    </message>
    <message>
      <source>Cancelling Encryption</source>
      <translation>Verschlüsselung wird abgebrochen</translation>
    </message>
    <message>
      <source>Cancelling Encryption Operation</source>
      <translation>Verschlüsselungsvorgang wird abgebrochen</translation>
    </message>
    <message>
      <source>Cancelling Encryption Operation.</source>
      <translation>Verschlüsselungsvorgang wird abgebrochen.</translation>
    </message>
    <message>
      <source>Cannot create encrypted file. Process aborted.</source>
      <translation>Die verschlüsselte Datei kann nicht angelegt werden. Vorgang abgebrochen.</translation>
    </message>
    <message>
      <source>Cannot open file selected for encryption. Process aborted.</source>
      <translation>Die zum Verschlüsseln gewählte Datei kann nicht geöffnet werden. Vorgang abgebrochen.</translation>
    </message>
    <message>
      <source>Decrypting File:</source>
      <translation>Entschlüssele Datei:</translation>
    </message>
    <message>
      <source>Decryption Operation Cancelled.</source>
      <translation>Entschlüsselungsvorgang abgebrochen.</translation>
    </message>
    <message>
      <source>Decryption Process Completed.</source>
      <translation>Entschlüsselung abgeschlossen.</translation>
    </message>
    <message>
      <source>Encrypting File:</source>
      <translation>Verschlüssele Datei:</translation>
    </message>
    <message>
      <source>Encryption Process Completed.</source>
      <translation>Verschlüsselung abgeschlossen.</translation>
    </message>
    <message>
      <source>Invalid Encrypted File Name</source>
      <translation>Ungültiger Name für die verschlüsselte Datei</translation>
    </message>
    <message>
      <source>Not enough memory to complete the operation.</source>
      <translation>Nicht genug Speicher, um den Vorgang abzuschließen.</translation>
    </message>
    <message>
      <source>Password Check Cancelled.</source>
      <translation>Passwortprüfung abgebrochen.</translation>
    </message>
    <message>
      <source>The file selected for encryption is too large (4 GB or more). Process aborted.</source>
      <translation>Die zum Verschlüsseln gewählte Datei ist zu groß (4 GB oder mehr). Vorgang abgebrochen.</translation>
    </message>
    <message>
      <source>The file you selected is not a Quorvane encrypted file.</source>
      <translation>Die gewählte Datei ist keine von Quorvane verschlüsselte Datei.</translation>
    </message>
    <message>
      <source>The password is correct, but the crypt is damaged: its contents are not those that were encrypted.</source>
      <translation>Das Passwort ist richtig, aber die verschlüsselte Datei ist beschädigt: Ihr Inhalt ist nicht der, der verschlüsselt wurde.</translation>
    </message>
    <message>
      <source>The password you gave for this file is correct.</source>
      <translation>Das Passwort für diese Datei ist richtig.</translation>
    </message>
    <message>
      <source>The password you gave for this file is incorrect.</source>
      <translation>Das Passwort für diese Datei ist falsch.</translation>
    </message>
    <message>
      <source>There is not enough memory to derive the key of this crypt. Close other programs and try again.</source>
      <translation>Es ist nicht genug Speicher vorhanden, um den Schlüssel dieser verschlüsselten Datei abzuleiten. Schließen Sie andere Programme und versuchen Sie es erneut.</translation>
    </message>
    <message>
      <source>This crypt is damaged or has been altered, so it cannot be decrypted. Nothing was written, and the crypt is kept.</source>
      <translation>Diese verschlüsselte Datei ist beschädigt oder wurde verändert und kann daher nicht entschlüsselt werden. Es wurde nichts geschrieben, und die verschlüsselte Datei bleibt erhalten.</translation>
    </message>
    <message>
      <source>This crypt was made by a later version of Quorvane and cannot be decrypted by this one.</source>
      <translation>Diese verschlüsselte Datei stammt von einer neueren Version von Quorvane und kann von dieser nicht entschlüsselt werden.</translation>
    </message>
    <message>
      <source>This file was encrypted using the 'Trashed' method and cannot be decrypted.</source>
      <translation>Diese Datei wurde mit der Methode 'Trashed' verschlüsselt und kann nicht entschlüsselt werden.</translation>
    </message>
    <message>
      <source>This password cannot be recorded in a crypt: its characters take too many bytes. Use fewer characters, or characters of a Western European keyboard.</source>
      <translation>Dieses Passwort kann nicht in einer verschlüsselten Datei vermerkt werden: Seine Zeichen belegen zu viele Bytes. Verwenden Sie weniger Zeichen oder Zeichen einer westeuropäischen Tastatur.</translation>
    </message>
    <message>
      <source>Unable to create unencrypted file.</source>
      <translation>Die entschlüsselte Datei kann nicht angelegt werden.</translation>
    </message>
    <message>
      <source>Unable to open dragged-and-dropped file for processing.</source>
      <translation>Die abgelegte Datei kann nicht zur Bearbeitung geöffnet werden.</translation>
    </message>
    <message>
      <source>Unable to open file for decryption.</source>
      <translation>Die Datei kann nicht zum Entschlüsseln geöffnet werden.</translation>
    </message>
    <message>
      <source>Unable to open file to read statistics from.</source>
      <translation>Die Datei kann nicht zum Lesen der Statistik geöffnet werden.</translation>
    </message>
    <message>
      <source>Unable to open original file to wipe.</source>
      <translation>Die Originaldatei kann nicht zum Überschreiben geöffnet werden.</translation>
    </message>
    <message>
      <source>Using Maximum Encryption Method</source>
      <translation>Verschlüsselungsmethode Maximum</translation>
    </message>
    <message>
      <source>Using Quick Decryption Method</source>
      <translation>Entschlüsselungsmethode Quick</translation>
    </message>
    <message>
      <source>Using Quick Encryption Method</source>
      <translation>Verschlüsselungsmethode Quick</translation>
    </message>
    <message>
      <source>Using Secure Decryption Method</source>
      <translation>Entschlüsselungsmethode Secure</translation>
    </message>
    <message>
      <source>Using Secure Encryption Method</source>
      <translation>Verschlüsselungsmethode Secure</translation>
    </message>
    <message>
      <source>Using Strong Decryption Method</source>
      <translation>Entschlüsselungsmethode Strong</translation>
    </message>
    <message>
      <source>Using Strong Encryption Method</source>
      <translation>Verschlüsselungsmethode Strong</translation>
    </message>
    <message>
      <source>Using Trashed Encryption Method</source>
      <translation>Verschlüsselungsmethode Trashed</translation>
    </message>
    <message>
      <source>WARNING: A file encrypted using the TRASHED method can NEVER BE DECRYPTED. Are you SURE?</source>
      <translation>WARNUNG: Eine mit der Methode TRASHED verschlüsselte Datei kann NIE WIEDER ENTSCHLÜSSELT werden. Sind Sie SICHER?</translation>
    </message>
    <message>
      <source>WARNING: Decrypted file length does not match the length of the original file stored in the encrypted header. The decrypted file may have errors.</source>
      <translation>WARNUNG: Die Länge der entschlüsselten Datei stimmt nicht mit der im Kopf gespeicherten Länge der Originaldatei überein. Die entschlüsselte Datei kann Fehler enthalten.</translation>
    </message>
    <message>
      <source>Quick (Method 1)</source>
      <translation>Quick (Methode 1)</translation>
    </message>
    <message>
      <source>Secure (Method 2)</source>
      <translation>Secure (Methode 2)</translation>
    </message>
    <message>
      <source>Maximum (Method 3)</source>
      <translation>Maximum (Methode 3)</translation>
    </message>
    <message>
      <source>Trashed (Method 4)</source>
      <translation>Trashed (Methode 4)</translation>
    </message>
    <message>
      <source>Strong (Method 5)</source>
      <translation>Strong (Methode 5)</translation>
    </message>
    <message>
      <source>Corrupt Header</source>
      <translation>Beschädigter Kopf</translation>
    </message>
    <message>
      <source>(kept inside the crypt)</source>
      <translation>(in der verschlüsselten Datei verwahrt)</translation>
    </message>
    <message>
      <source>System registry entries have been removed and the INI file (if any) was deleted.</source>
      <translation>Die Einträge der Systemregistrierung wurden entfernt und die INI-Datei (falls vorhanden) wurde gelöscht.</translation>
    </message>
    <message>
      <source>Not all of the system registry entries (or INI file) were removed.</source>
      <translation>Nicht alle Einträge der Systemregistrierung (oder die INI-Datei) wurden entfernt.</translation>
    </message>
    <message>
      <source>Unable to open file for upgrade.</source>
      <translation>Die Datei kann nicht zum Umstellen geöffnet werden.</translation>
    </message>
    <message>
      <source>This crypt is already Strong.</source>
      <translation>Diese verschlüsselte Datei ist bereits Strong.</translation>
    </message>
    <message>
      <source>This file was encrypted using the 'Trashed' method and cannot be upgraded.</source>
      <translation>Diese Datei wurde mit der Methode 'Trashed' verschlüsselt und kann nicht umgestellt werden.</translation>
    </message>
    <message>
      <source>Upgrade Cancelled.</source>
      <translation>Umstellung abgebrochen.</translation>
    </message>
    <message>
      <source>The length of this crypt does not match the length of the original file stored in its header, so it cannot be upgraded. The crypt is kept.</source>
      <translation>Die Länge dieser verschlüsselten Datei stimmt nicht mit der in ihrem Kopf gespeicherten Länge der Originaldatei überein, daher kann sie nicht umgestellt werden. Die verschlüsselte Datei bleibt erhalten.</translation>
    </message>
    <message>
      <source>The original name recorded in this crypt is too long to be kept in a Strong crypt, so it cannot be upgraded. The crypt is kept.</source>
      <translation>Der in dieser verschlüsselten Datei vermerkte Originalname ist zu lang für eine Strong-Datei, daher kann sie nicht umgestellt werden. Die verschlüsselte Datei bleibt erhalten.</translation>
    </message>
    <message>
      <source>The new password must differ from the old one, which the classic crypt gives away.</source>
      <translation>Das neue Passwort muss sich vom alten unterscheiden, das die klassische verschlüsselte Datei preisgibt.</translation>
    </message>
    <message>
      <source>Upgrade Process Completed.</source>
      <translation>Umstellung abgeschlossen.</translation>
    </message>
    <message>
      <source>The old password is given away by the classic crypt's signature, so the Strong crypt needs a new one.</source>
      <translation>Die Signatur der klassischen verschlüsselten Datei gibt das alte Passwort preis, daher braucht die Strong-Datei ein neues.</translation>
    </message>
    <message>
      <source>This crypt is damaged or has been altered, so it cannot be decrypted. The output stops where the damage was found: what was written before it is authentic but incomplete. The crypt is kept.</source>
      <translation>Diese verschlüsselte Datei ist beschädigt oder wurde verändert und kann daher nicht entschlüsselt werden. Die Ausgabe endet an der beschädigten Stelle: Was davor geschrieben wurde, ist echt, aber unvollständig. Die verschlüsselte Datei bleibt erhalten.</translation>
    </message>
    <message>
      <source>You Must Type A Password.</source>
      <translation>Sie müssen ein Passwort eingeben.</translation>
    </message>
    <message>
      <source>Passwords Do Not Match.</source>
      <translation>Die Passwörter stimmen nicht überein.</translation>
    </message>
    <message>
      <source>%1 changed while it was being read; nothing was written.</source>
      <translation>%1 wurde geändert, während es gelesen wurde; es wurde nichts geschrieben.</translation>
    </message>
    <message>
      <source>%1 has other hard links, which would keep the classic crypt's keyless bytes after an upgrade, so it was not upgraded.</source>
      <translation>%1 hat weitere harte Verknüpfungen, die die schlüssellosen Bytes der klassischen verschlüsselten Datei nach dem Umstellen behalten würden; daher wurde sie nicht umgestellt.</translation>
    </message>
    <message>
      <source>%1 is no longer the crypt that was decrypted: it was changed or replaced meanwhile, so it was not deleted.</source>
      <translation>%1 ist nicht mehr die verschlüsselte Datei, die entschlüsselt wurde: Sie wurde inzwischen geändert oder ersetzt und daher nicht gelöscht.</translation>
    </message>
    <message>
      <source>%1 was changed or replaced while it was being upgraded, and was left as it is. The Strong crypt was kept as %2.</source>
      <translation>%1 wurde während des Umstellens geändert oder ersetzt und bleibt, wie es ist. Die Strong-Datei wurde als %2 behalten.</translation>
    </message>
    <message>
      <source>A file left by an interrupted run stands beside it: %1. It may hold decrypted data: delete it when you no longer need it.</source>
      <translation>Daneben liegt eine Datei, die ein abgebrochener Lauf hinterlassen hat: %1. Sie kann entschlüsselte Daten enthalten: Löschen Sie sie, wenn Sie sie nicht mehr brauchen.</translation>
    </message>
    <message>
      <source>Cannot create encrypted file. Process aborted. %1</source>
      <translation>Die verschlüsselte Datei kann nicht angelegt werden. Vorgang abgebrochen. %1</translation>
    </message>
    <message>
      <source>Unable to create unencrypted file. %1</source>
      <translation>Die entschlüsselte Datei kann nicht angelegt werden. %1</translation>
    </message>
    <message>
      <source>Deriving the key from your password...</source>
      <translation>Der Schlüssel wird aus Ihrem Kennwort abgeleitet...</translation>
    </message>
    <message>
      <source>Argon2id: %1 MiB of memory, %2 passes</source>
      <translation>Argon2id: %1 MiB Speicher, %2 Durchgänge</translation>
    </message>
    <message>
      <source>This crypt asks for a costly key derivation: about %1 seconds and %2 MiB of memory for each password tried. Open it anyway?</source>
      <translation>Diese verschlüsselte Datei verlangt eine aufwendige Schlüsselableitung: etwa %1 Sekunden und %2 MiB Speicher für jedes versuchte Kennwort. Trotzdem öffnen?</translation>
    </message>
    <message>
      <source>Fairly weak</source>
      <translation>Eher schwach</translation>
    </message>
    <message>
      <source>Good</source>
      <translation>Gut</translation>
    </message>
    <message>
      <source>Very good</source>
      <translation>Sehr gut</translation>
    </message>
    <message>
      <source>Very weak</source>
      <translation>Sehr schwach</translation>
    </message>
    <message>
      <source>Weak</source>
      <translation>Schwach</translation>
    </message>
    <message>
      <source>Please enter no more than %1 bytes (a character outside ASCII takes 2 to 4 of them).</source>
      <translation>Bitte geben Sie nicht mehr als %1 Bytes ein (ein Zeichen außerhalb von ASCII belegt 2 bis 4 davon).</translation>
    </message>
    <message>
      <source>The profile names no known method (%1); Strong is used.</source>
      <translation>Das Profil nennt keine bekannte Methode (%1); Strong wird verwendet.</translation>
    </message>
    <message>
      <source>it follows a pattern of the keyboard.</source>
      <translation>sie folgt einem Muster auf der Tastatur.</translation>
    </message>
    <message>
      <source>it holds a date or a year.</source>
      <translation>sie enthält ein Datum oder eine Jahreszahl.</translation>
    </message>
    <message>
      <source>it holds a sequence such as abc or 123.</source>
      <translation>sie enthält eine Folge wie abc oder 123.</translation>
    </message>
    <message>
      <source>it is built on a common word or name.</source>
      <translation>sie beruht auf einem gängigen Wort oder Namen.</translation>
    </message>
    <message>
      <source>it is too short.</source>
      <translation>sie ist zu kurz.</translation>
    </message>
    <message>
      <source>it repeats characters.</source>
      <translation>sie wiederholt Zeichen.</translation>
    </message>
    <message>
      <source>(a folder, kept inside the crypt)</source>
      <translation>(ein Ordner, im Crypt verwahrt)</translation>
    </message>
    <message>
      <source>(bytes of standard input, with no name)</source>
      <translation>(Bytes der Standardeingabe, ohne Namen)</translation>
    </message>
    <message>
      <source>Encrypting Folder:</source>
      <translation>Ordner wird verschlüsselt:</translation>
    </message>
    <message>
      <source>Only the Strong method holds folders: choose Strong to encrypt a folder.</source>
      <translation>Nur die Methode Strong nimmt Ordner auf: Wählen Sie Strong, um einen Ordner zu verschlüsseln.</translation>
    </message>
    <message>
      <source>Only the Strong method holds standard input: choose Strong to encrypt it.</source>
      <translation>Nur die Methode Strong nimmt die Standardeingabe auf: Wählen Sie Strong, um sie zu verschlüsseln.</translation>
    </message>
    <message>
      <source>The original was kept: a crypt written to standard output cannot be read back to make sure it gives the original back.</source>
      <translation>Das Original wurde behalten: Ein in die Standardausgabe geschriebener Crypt kann nicht zurückgelesen werden, um sicherzustellen, dass er das Original wiedergibt.</translation>
    </message>
    <message>
      <source>standard input</source>
      <translation>Standardeingabe</translation>
    </message>
    <message>
      <source>standard output</source>
      <translation>Standardausgabe</translation>
    </message>
    <message>
      <source>Decrypting Folder:</source>
      <translation>Ordner wird entschlüsselt:</translation>
    </message>
    <message>
      <source>The crypt of a folder cannot be made inside that folder. Process aborted.</source>
      <translation>Der Crypt eines Ordners kann nicht in diesem Ordner angelegt werden. Vorgang abgebrochen.</translation>
    </message>
    <message>
      <source>These entries of %1 are no files, folders or links, and were left out of the crypt:%2</source>
      <translation>Diese Einträge von %1 sind weder Dateien noch Ordner noch Verknüpfungen und wurden nicht in den Crypt aufgenommen:%2</translation>
    </message>
    <message>
      <source>These files of %1 changed while they were being read, so the crypt may not hold them as they now stand. The crypt was kept; nothing was wiped or deleted:%2</source>
      <translation>Diese Dateien von %1 haben sich beim Lesen geändert, daher enthält der Crypt sie womöglich nicht in ihrem jetzigen Stand. Der Crypt wurde behalten; nichts wurde gelöscht oder überschrieben:%2</translation>
    </message>
    <message>
      <source>This crypt holds a folder that cannot be restored safely: %1. Nothing was restored, and the crypt is kept.</source>
      <translation>Dieser Crypt enthält einen Ordner, der nicht sicher wiederhergestellt werden kann: %1. Nichts wurde wiederhergestellt, und der Crypt bleibt erhalten.</translation>
    </message>
    <message>
      <source>Unable to create the restored folder.</source>
      <translation>Der wiederhergestellte Ordner kann nicht angelegt werden.</translation>
    </message>
    <message>
      <source>a file's data has holes</source>
      <translation>die Daten einer Datei haben Lücken</translation>
    </message>
    <message>
      <source>a hard link does not name a file restored before it (%1)</source>
      <translation>ein harter Link nennt keine zuvor wiederhergestellte Datei (%1)</translation>
    </message>
    <message>
      <source>a link leads nowhere (%1)</source>
      <translation>eine Verknüpfung führt nirgendwohin (%1)</translation>
    </message>
    <message>
      <source>an entry has an absolute name (%1)</source>
      <translation>ein Eintrag hat einen absoluten Namen (%1)</translation>
    </message>
    <message>
      <source>an entry has no name</source>
      <translation>ein Eintrag hat keinen Namen</translation>
    </message>
    <message>
      <source>an entry is a device, a FIFO or a socket (%1)</source>
      <translation>ein Eintrag ist ein Gerät, ein FIFO oder ein Socket (%1)</translation>
    </message>
    <message>
      <source>an entry lies outside the folder's own name (%1)</source>
      <translation>ein Eintrag liegt außerhalb des Ordnernamens (%1)</translation>
    </message>
    <message>
      <source>an entry's folder is not a folder restored before it, or is a link (%1)</source>
      <translation>der Ordner eines Eintrags ist kein zuvor wiederhergestellter Ordner oder ist eine Verknüpfung (%1)</translation>
    </message>
    <message>
      <source>an entry's name has a "." or ".." part (%1)</source>
      <translation>der Name eines Eintrags enthält einen Teil "." oder ".." (%1)</translation>
    </message>
    <message>
      <source>it is no readable pax archive (%1)</source>
      <translation>es ist kein lesbares pax-Archiv (%1)</translation>
    </message>
    <message>
      <source>the archive does not begin with the folder</source>
      <translation>das Archiv beginnt nicht mit dem Ordner</translation>
    </message>
    <message>
      <source>the file system here cannot hold the name %1</source>
      <translation>das Dateisystem hier kann den Namen %1 nicht aufnehmen</translation>
    </message>
    <message>
      <source>two entries have the same name (%1)</source>
      <translation>zwei Einträge haben denselben Namen (%1)</translation>
    </message>
    <message>
      <source>%1 was kept: these files of it changed or went after they were encrypted. Nothing was wiped or deleted:%2</source>
      <translation>%1 wurde behalten: diese Dateien darin haben sich nach dem Verschlüsseln geändert oder sind verschwunden. Nichts wurde überschrieben oder gelöscht:%2</translation>
    </message>
    <message>
      <source>%1 was kept: these files of it have other hard links, whose files a wipe would zero too. Nothing was wiped or deleted:%2</source>
      <translation>%1 wurde behalten: diese Dateien darin haben weitere harte Links, deren Dateien ein Überschreiben ebenfalls löschen würde. Nichts wurde überschrieben oder gelöscht:%2</translation>
    </message>
    <message>
      <source>The crypt holds the folder %1 (files: %2, folders: %3, links: %4).</source>
      <translation>Der Crypt enthält den Ordner %1 (Dateien: %2, Ordner: %3, Verknüpfungen: %4).</translation>
    </message>
    <message>
      <source>These entries of %1 could not be wiped or removed, and were left:%2</source>
      <translation>Diese Einträge von %1 konnten nicht überschrieben oder entfernt werden und sind geblieben:%2</translation>
    </message>
    <message>
      <source>%1 cannot be deleted: its folder does not allow it. It was neither wiped nor deleted, and the encrypted file was kept.</source>
      <translation>%1 kann nicht gelöscht werden: Ihr Ordner erlaubt es nicht. Sie wurde weder überschrieben noch gelöscht, und die verschlüsselte Datei wurde behalten.</translation>
    </message>
    <message>
      <source>%1 was kept: the folders that hold these entries do not allow them to be deleted. Nothing was wiped or deleted:%2</source>
      <translation>%1 wurde behalten: Die Ordner, in denen diese Einträge liegen, erlauben nicht, sie zu löschen. Nichts wurde überschrieben oder gelöscht:%2</translation>
    </message>
  </context>
  <context>
    <name>quorvane::CAboutDlg</name>
    <message>
      <source>About %1</source>
      <translation>Über %1</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>Quorvane Version %1 %2 bit for Linux</source>
      <translation>Quorvane Version %1, %2 Bit, für Linux</translation>
    </message>
  </context>
  <context>
    <name>quorvane::CDecryptPasswordDlg</name>
    <message>
      <source>Enter Decryption Password</source>
      <translation>Passwort zum Entschlüsseln eingeben</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Abbrechen</translation>
    </message>
    <message>
      <source>Enter the password required to decrypt the file:</source>
      <translation>Passwort zum Entschlüsseln der Datei:</translation>
    </message>
    <message>
      <source>Current password of %1</source>
      <translation>Aktuelles Passwort von %1</translation>
    </message>
  </context>
  <context>
    <name>quorvane::CEncryptPasswordDlg</name>
    <message>
      <source>Enter Encryption Password</source>
      <translation>Passwort zum Verschlüsseln eingeben</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Abbrechen</translation>
    </message>
    <message>
      <source>Enter the password to use to encrypt the file:</source>
      <translation>Passwort zum Verschlüsseln der Datei:</translation>
    </message>
    <message>
      <source>(32 Characters Maximum)</source>
      <translation>(höchstens 32 Zeichen)</translation>
    </message>
    <message>
      <source>Type the password again to confirm:</source>
      <translation>Passwort zur Bestätigung erneut eingeben:</translation>
    </message>
    <message>
      <source>%1: %2</source>
      <translation>%1: %2</translation>
    </message>
    <message>
      <source>(1024 Bytes Maximum; Several Words Are Best)</source>
      <translation>(bis 1024 Bytes; am besten mehrere Wörter)</translation>
    </message>
    <message>
      <source>Passphrase strength</source>
      <translation>Stärke der Passphrase</translation>
    </message>
    <message>
      <source>This passphrase is weak: %1
Use it anyway?</source>
      <translation>Diese Passphrase ist schwach: %1
Trotzdem verwenden?</translation>
    </message>
  </context>
  <context>
    <name>quorvane::CMainFrame</name>
    <message>
      <source>Toolbar</source>
      <translation>Werkzeugleiste</translation>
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
      <source>&amp;Encrypt...</source>
      <translation>&amp;Verschlüsseln...</translation>
    </message>
    <message>
      <source>&amp;Decrypt...</source>
      <translation>&amp;Entschlüsseln...</translation>
    </message>
    <message>
      <source>&amp;Statistics...</source>
      <translation>&amp;Statistik...</translation>
    </message>
    <message>
      <source>&amp;Upgrade Crypt to Strong...</source>
      <translation>Auf Strong &amp;umstellen...</translation>
    </message>
    <message>
      <source>&amp;Options...</source>
      <translation>&amp;Optionen...</translation>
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
      <translation>&amp;Werkzeugleiste</translation>
    </message>
    <message>
      <source>&amp;Status Bar</source>
      <translation>&amp;Statusleiste</translation>
    </message>
    <message>
      <source>&amp;Help</source>
      <translation>&amp;Hilfe</translation>
    </message>
    <message>
      <source>Quorvane Help</source>
      <translation>Quorvane-Hilfe</translation>
    </message>
    <message>
      <source>&amp;About Quorvane...</source>
      <translation>&amp;Über Quorvane...</translation>
    </message>
    <message>
      <source>Quorvane closes when the operation is over.</source>
      <translation>Quorvane wird beendet, sobald der Vorgang abgeschlossen ist.</translation>
    </message>
    <message>
      <source>Select A File To Be Encrypted Using Current Options
Encrypt</source>
      <translation>Eine Datei wählen und mit den aktuellen Optionen verschlüsseln
Verschlüsseln</translation>
    </message>
    <message>
      <source>Select A File To Be Decrypted Using Current Options
Decrypt</source>
      <translation>Eine Datei wählen und mit den aktuellen Optionen entschlüsseln
Entschlüsseln</translation>
    </message>
    <message>
      <source>Display Encrypted File Statistics
Stats</source>
      <translation>Statistik einer verschlüsselten Datei anzeigen
Statistik</translation>
    </message>
    <message>
      <source>Turn a classic crypt into a Strong crypt under a new password
Upgrade</source>
      <translation>Eine klassische verschlüsselte Datei mit neuem Passwort auf Strong umstellen
Umstellen</translation>
    </message>
    <message>
      <source>Select Encryption and Decryption Options
Options</source>
      <translation>Optionen zum Ver- und Entschlüsseln wählen
Optionen</translation>
    </message>
    <message>
      <source>Display program information, version number and copyright
About</source>
      <translation>Programminformationen, Versionsnummer und Copyright anzeigen
Über</translation>
    </message>
    <message>
      <source>Open the Quorvane user guide
Help</source>
      <translation>Das Benutzerhandbuch von Quorvane öffnen
Hilfe</translation>
    </message>
    <message>
      <source>Quit the application.
Exit</source>
      <translation>Die Anwendung beenden.
Beenden</translation>
    </message>
    <message>
      <source>Show or hide the toolbar
Toggle ToolBar</source>
      <translation>Werkzeugleiste ein- oder ausblenden
Werkzeugleiste umschalten</translation>
    </message>
    <message>
      <source>Show or hide the status bar
Toggle StatusBar</source>
      <translation>Statusleiste ein- oder ausblenden
Statusleiste umschalten</translation>
    </message>
    <message>
      <source>Encrypting %1...</source>
      <translation>%1 wird verschlüsselt...</translation>
    </message>
    <message>
      <source>Decrypting %1...</source>
      <translation>%1 wird entschlüsselt...</translation>
    </message>
    <message>
      <source>Working on %1...</source>
      <translation>%1 wird bearbeitet...</translation>
    </message>
    <message>
      <source>More Tools</source>
      <translation>Weitere Werkzeuge</translation>
    </message>
    <message>
      <source>Encrypt &amp;Folder...</source>
      <translation>&amp;Ordner verschlüsseln...</translation>
    </message>
    <message>
      <source>Select A Folder To Be Encrypted Into One Strong Crypt
Encrypt Folder</source>
      <translation>Einen Ordner wählen, der in einen Strong-Crypt verschlüsselt wird
Ordner verschlüsseln</translation>
    </message>
  </context>
  <context>
    <name>quorvane::CNamesDlg</name>
    <message>
      <source>Specify File Names (Decrypting)</source>
      <translation>Dateinamen angeben (Entschlüsseln)</translation>
    </message>
    <message>
      <source>File To Be Decrypted:</source>
      <translation>Zu entschlüsselnde Datei:</translation>
    </message>
    <message>
      <source>Name of Decrypted Version Of File:</source>
      <translation>Name der entschlüsselten Fassung der Datei:</translation>
    </message>
    <message>
      <source>Select File To Be Decrypted</source>
      <translation>Zu entschlüsselnde Datei wählen</translation>
    </message>
    <message>
      <source>Select Name To Use For Decrypted File</source>
      <translation>Namen für die entschlüsselte Datei wählen</translation>
    </message>
    <message>
      <source>Specify File Names (Encrypting)</source>
      <translation>Dateinamen angeben (Verschlüsseln)</translation>
    </message>
    <message>
      <source>File To Be Encrypted:</source>
      <translation>Zu verschlüsselnde Datei:</translation>
    </message>
    <message>
      <source>Name of Encrypted Version Of File:</source>
      <translation>Name der verschlüsselten Fassung der Datei:</translation>
    </message>
    <message>
      <source>Select File To Be Encrypted</source>
      <translation>Zu verschlüsselnde Datei wählen</translation>
    </message>
    <message>
      <source>Select Name To Use For Encrypted File</source>
      <translation>Namen für die verschlüsselte Datei wählen</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Abbrechen</translation>
    </message>
    <message>
      <source>Browse...</source>
      <translation>Durchsuchen...</translation>
    </message>
  </context>
  <context>
    <name>quorvane::COptionsDlg</name>
    <message>
      <source>Select Encryption and Decryption Options</source>
      <translation>Optionen zum Ver- und Entschlüsseln wählen</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Abbrechen</translation>
    </message>
    <message>
      <source>Encryption Options</source>
      <translation>Verschlüsselung</translation>
    </message>
    <message>
      <source>Decryption Options</source>
      <translation>Entschlüsselung</translation>
    </message>
    <message>
      <source>Bring up this dialog every time you Encrypt or Decrypt a file</source>
      <translation>Diesen Dialog bei jedem Ver- oder Entschlüsseln zeigen</translation>
    </message>
    <message>
      <source>Encryption Method:</source>
      <translation>Methode:</translation>
    </message>
    <message>
      <source>Wipe and Delete Original File</source>
      <translation>Original sicher löschen</translation>
    </message>
    <message>
      <source>Mark Encrypted File as Hidden</source>
      <translation>Verschlüsselte Datei verstecken</translation>
    </message>
    <message>
      <source>Force .CRP Extention</source>
      <translation>Endung .CRP erzwingen</translation>
    </message>
    <message>
      <source>Delete Encrypted File When Done</source>
      <translation>Verschlüsselte Datei danach löschen</translation>
    </message>
    <message>
      <source>Allow Decryption To File With Different Name Than Original</source>
      <translation>Entschlüsseln unter anderem Namen als dem Original erlauben</translation>
    </message>
    <message>
      <source>Show Stats When Complete</source>
      <translation>Danach Statistik zeigen</translation>
    </message>
    <message>
      <source>Recommended: the only method that protects the file (a key from the password, authenticated encryption). The others are kept for crypts of the original program.</source>
      <translation>Empfohlen: die einzige Methode, die die Datei schützt (ein Schlüssel aus dem Passwort, authentifizierte Verschlüsselung). Die anderen bleiben für verschlüsselte Dateien des ursprünglichen Programms erhalten.</translation>
    </message>
    <message>
      <source>%1 does not protect the file: anyone who knows the format can read it.</source>
      <translation>%1 schützt die Datei nicht: Wer das Format kennt, kann sie lesen.</translation>
    </message>
    <message>
      <source>%1 protects the file: only its password opens it.</source>
      <translation>%1 schützt die Datei: Nur ihr Passwort öffnet sie.</translation>
    </message>
    <message>
      <source>No method has this name: Strong is used, which protects the file.</source>
      <translation>Keine Methode trägt diesen Namen: Strong wird verwendet, das die Datei schützt.</translation>
    </message>
  </context>
  <context>
    <name>quorvane::CProgressDlg</name>
    <message>
      <source>Operation Progress Meter</source>
      <translation>Fortschritt des Vorgangs</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Abbrechen</translation>
    </message>
    <message>
      <source>Encrypting/Decrypting File:</source>
      <translation>Ver-/Entschlüssele Datei:</translation>
    </message>
    <message>
      <source>To File:</source>
      <translation>In Datei:</translation>
    </message>
    <message>
      <source>Using *Crypt* Method</source>
      <translation>Methode *Crypt*</translation>
    </message>
    <message>
      <source>%1 of %2</source>
      <translation>%1 von %2</translation>
    </message>
  </context>
  <context>
    <name>quorvane::CQuorvaneView</name>
    <message>
      <source>Drop a file here to encrypt it, or a crypt to decrypt it.</source>
      <translation>Legen Sie hier eine Datei zum Verschlüsseln oder eine verschlüsselte Datei zum Entschlüsseln ab.</translation>
    </message>
  </context>
  <context>
    <name>quorvane::CStatsDlg</name>
    <message>
      <source>Crypt Name:</source>
      <translation>Name:</translation>
    </message>
    <message>
      <source>Crypt Size (bytes):</source>
      <translation>Größe (Bytes):</translation>
    </message>
    <message>
      <source>Original Name:</source>
      <translation>Originalname:</translation>
    </message>
    <message>
      <source>Original Size (bytes):</source>
      <translation>Originalgröße (Bytes):</translation>
    </message>
    <message>
      <source>Encryption Method:</source>
      <translation>Methode:</translation>
    </message>
    <message>
      <source>Header Size:</source>
      <translation>Kopfgröße:</translation>
    </message>
    <message>
      <source>Quorvane Version:</source>
      <translation>Quorvane-Version:</translation>
    </message>
    <message>
      <source>Encrypted File Information</source>
      <translation>Verschlüsselte Datei</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>The following information applies for the encrypted file generated:</source>
      <translation>Die folgenden Angaben gelten für die erzeugte verschlüsselte Datei:</translation>
    </message>
  </context>
  <context>
    <name>quorvane::CWipeDlg</name>
    <message>
      <source>Wiping Original File</source>
      <translation>Originaldatei wird überschrieben</translation>
    </message>
    <message>
      <source>Pass X</source>
      <translation>Durchgang X</translation>
    </message>
  </context>
  <context>
    <name>quorvane::FileDialogs</name>
    <message>
      <source>All Files (*)</source>
      <translation>Alle Dateien (*)</translation>
    </message>
    <message>
      <source>Crypt Files (*.crp)</source>
      <translation>Verschlüsselte Dateien (*.crp)</translation>
    </message>
  </context>
  <context>
    <name>quorvane::HelpWindow</name>
    <message>
      <source>Quorvane Help</source>
      <translation>Quorvane-Hilfe</translation>
    </message>
    <message>
      <source>Scroll up and down</source>
      <translation>Auf und ab blättern</translation>
    </message>
    <message>
      <source>Scroll left and right</source>
      <translation>Nach links und rechts blättern</translation>
    </message>
  </context>
  <context>
    <name>quorvane::QtDesktop</name>
    <message>
      <source>This crypt restores its file to
%1
Restore it there? (No restores it into the crypt&apos;s folder.)</source>
      <translation>Diese verschlüsselte Datei stellt ihre Datei wieder her unter
%1
Dort wiederherstellen? (Nein stellt sie im Ordner der verschlüsselten Datei wieder her.)</translation>
    </message>
    <message>
      <source>Select Encrypted File To Get Statistics For</source>
      <translation>Verschlüsselte Datei für die Statistik wählen</translation>
    </message>
    <message>
      <source>%1 already exists.
Do you want to replace it?</source>
      <translation>%1 ist bereits vorhanden.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
      <source>Select Encrypted File To Upgrade To Strong</source>
      <translation>Verschlüsselte Datei zum Umstellen auf Strong wählen</translation>
    </message>
    <message>
      <source>The file is %1.</source>
      <translation>Die Datei ist %1.</translation>
    </message>
    <message>
      <source>The folder is %1.</source>
      <translation>Der Ordner ist %1.</translation>
    </message>
    <message>
      <source>%1 already exists, and a restored folder never goes into or in place of what stands there.
Name of the restored folder:</source>
      <translation>%1 besteht bereits, und ein wiederhergestellter Ordner wird nie in das oder an die Stelle dessen gelegt, was dort steht.
Name des wiederhergestellten Ordners:</translation>
    </message>
    <message>
      <source>Select Folder To Be Encrypted</source>
      <translation>Zu verschlüsselnden Ordner auswählen</translation>
    </message>
    <message>
      <source>The crypt records no name for its contents: Save Them As</source>
      <translation>Der Crypt verzeichnet keinen Namen für seinen Inhalt: Speichern unter</translation>
    </message>
  </context>
<context>
    <name>quorvane::CQuorvaneApp</name>
    <message>
      <source>Encrypting...</source>
      <translation>Verschlüsseln...</translation>
    </message>
    <message>
      <source>Encrypting %1...</source>
      <translation>%1 wird verschlüsselt...</translation>
    </message>
    <message>
      <source>Decrypting...</source>
      <translation>Entschlüsseln...</translation>
    </message>
    <message>
      <source>Decrypting %1...</source>
      <translation>%1 wird entschlüsselt...</translation>
    </message>
    <message>
      <source>Checking...</source>
      <translation>Prüfen...</translation>
    </message>
    <message>
      <source>Checking %1...</source>
      <translation>%1 wird geprüft...</translation>
    </message>
    <message>
      <source>Upgrading...</source>
      <translation>Umstellen...</translation>
    </message>
    <message>
      <source>Upgrading %1...</source>
      <translation>%1 wird umgestellt...</translation>
    </message>
    <message>
      <source>Working...</source>
      <translation>Bitte warten...</translation>
    </message>
    <message>
      <source>Working on %1...</source>
      <translation>%1 wird bearbeitet...</translation>
    </message>
  </context>
  <context>
    <name>quorvane::PasswordField</name>
    <message>
      <source>Crypt: %1</source>
      <translation>Verschlüsselte Datei: %1</translation>
    </message>
  </context>
</TS>
