VELLICOR OSOBNÍ ÚČETNICTVÍ - PŘÍRUČKA UŽIVATELE
===============================================

Tuto příručku čtěte šipkami, klávesami PgUp a PgDn nebo posuvníkem.
OK nebo Escape ji zavře.


1. CO VELLICOR DĚLÁ
-------------------

Vellicor vede peněžní záznamy jedné domácnosti ve čtyřech listech:

  Pokladní kniha   hotovost, kterou platíte a přijímáte, s průběžným
                   zůstatkem
  Bankovní účet    zápisy vašeho bankovního účtu, číslované, se
                   zůstatkem po každém zápisu
  Kreditní karta   útraty kreditní kartou, uspořádané jako pokladní
                   kniha
  Splatnosti       platby, které jsou splatné, seřazené podle data
                   splatnosti, s průběžným součtem

Všechny čtyři listy se ukládají společně do jednoho datového souboru
(NÁZEV.vcd). Z pokladní knihy Vellicor kreslí vývoj zůstatku po dnech,
týdnech, měsících nebo letech a tiskne bankovní účet, pokladní knihu,
list kreditní karty, splatnosti a vývoj zůstatku jako textové sestavy.


2. SPUŠTĚNÍ A UKONČENÍ
----------------------

Program spusťte příkazem ./run ve složce se zdrojovým kódem, nebo
spusťte build/vellicor ze složky, kde mají být vaše datové soubory.
Vellicor čte a zapisuje tyto soubory v aktuální složce:

  Vellic.cfg    vaše osobní údaje, nastavení zobrazení, jazyk
  NÁZEV.vcd     vaše datové soubory (a NÁZEV.vcd~, viz kapitola 8)
  printer.prn   poslední vytištěná sestava
  errors.log    zprávy o problémech, pro případ, že se něco
                pokazí

Texty nabídek (language.dat), tato příručka (manual.cs) a obrázky se
berou nejprve z aktuální složky, potom ze složky určené proměnnou
prostředí VELLICOR_DATA_DIR a potom z datové složky, která byla
sestavena s programem.

Volby příkazu vellicor:

  --scale N       kreslí obrazovku 640 x 480 N-krát zvětšenou
  --fullscreen    spustí se na celou obrazovku (Alt+Enter přepíná)
  --script FILE   bere klávesy a akce myši nejprve ze souboru FILE
  --headless      bez okna (pro testy; potřebuje --script)
  --version       ukáže verzi; --help ukáže volby

Po spuštění uvidíte obrázek Vellicoru. Práci začnete výběrem listu
z nabídky Listy.

Program ukončíte volbou Soubor > Konec (Ctrl+Q) nebo zavřením okna.
Obsahuje-li některý list neuložené změny, Vellicor se zeptá, zda je
uložit:

  Ano       nejprve uložit (nemá-li soubor název, budete se dotázáni)
  Ne        skončit bez uložení
  Zrušit    vrátit se k práci

Kontrola zahrnuje všechny listy, i list kreditní karty.


3. NABÍDKY A KLÁVESY
--------------------

Nabídku otevřete kliknutím na její název nebo klávesou Alt s červeným
písmenem názvu; Escape ji opět zavře. Klikněte na položku, nebo kdykoli
stiskněte její klávesu - nabídka nemusí být otevřená. Klávesy jsou
uvedeny vedle položek.

Soubor                            Úpravy
  Nový           Ctrl+N             Zpět          Ctrl+Z
  Otevřít        Ctrl+O             Opakovat      Ctrl+U
  Uložit         Ctrl+S             Vyjmout       Ctrl+X
  Uložit jako    F12                Kopírovat     Ctrl+C
  Import         Ctrl+L             Vložit        Ctrl+V
  Export         Ctrl+W             Smazat        Ctrl+D
  Tisk           Ctrl+P             Hledat        Ctrl+F
  Konec          Ctrl+Q             Hledat dál    Ctrl+G

Listy                             Výkazy
  Pokladní kniha F5                 Přehled               Shift+F9
  Bankovní účet  F6                 Zůstatek po dnech     F9
  Splatnosti     F7                 Zůstatek po týdnech   F10
  Kreditní karta F8                 Zůstatek po měsících  F11
                                    Zůstatek po letech    Ctrl+Y
                                    Statistika            Shift+F10
                                    Názvy kódů            Shift+F5

Nástroje                          Osobní
  Prohlížeč souborů  F3             Adresář             Ctrl+B
  Kalkulačka         Ctrl+K         Údaje a nastavení   F2
  Příkazový řádek    F4             Osobní formulář     Ctrl+E

Nápověda
  Nápověda       F1
  Tipy           Ctrl+T
  Restartovat    Ctrl+R
  O programu     Ctrl+A

Položky označené jako dosud nedostupné ukážou krátké upozornění;
zavřete je tlačítkem OK nebo Alt+O.

Anglické názvy nabídek se otevírají klávesami Alt+F, Alt+E, Alt+S,
Alt+R, Alt+T, Alt+P a Alt+H. V českých a španělských textech jsou
červená písmena názvů jiná; klávesy položek jsou ve všech třech
jazycích stejné.

V každém dialogu je OK Alt+O a Zrušit Alt+C (podtržená písmena).
V otázce na uložení je Ano Alt+Y a Ne Alt+N (česky: Alt+U a Alt+Z,
španělsky: Alt+S a Alt+N).


4. LISTY
--------

Každý list ukazuje 22 řádků. Pište do buňky s kurzorem; pohyb:

  Tab, Enter      na další buňku (na konci řádku: na další řádek)
  Shift+Tab       na předchozí buňku
  Vlevo, Vpravo   na předchozí nebo další buňku
  Nahoru, Dolů    na řádek nad nebo pod
  PgUp, PgDn      na předchozí nebo další stránku
  Backspace       smaže poslední znak buňky
  Escape          vrátí řádku, co v něm bylo, než jste do něj psali
                  (nový řádek se vyprázdní); nic se nezaúčtuje

Sloupec zůstatku vyplňuje Vellicor; kurzor jej přeskakuje
(v kreditní kartě a splatnostech na něm smí stát, dokud v řádku
nepíšete).
Když opustíte řádek, do kterého jste psali, řádek se zaúčtuje: Vellicor
z něj udělá zápis, seřadí všechny zápisy podle data a znovu spočítá
zůstatky. Řádek opustíte klávesou Tab, Enter nebo Vpravo za jeho
poslední buňku, Shift+Tab nebo Vlevo před jeho první buňku, nebo
Nahoru či Dolů; v bankovním účtu zaúčtují řádek i PgUp a PgDn. Řádek,
do kterého ještě píšete, se stejně zaúčtuje před Uložit, Uložit jako a
otázkou na uložení při Konec, Nový, Otevřít a Restartovat, takže se
uloží to, co vidíte.

Kurzor nikdy nejde dál než na prázdný řádek pod posledním zápisem,
ať stisknete kteroukoli klávesu, v každém listu.

Po zaúčtování řádku je kurzor tam, kam jej poslala vaše klávesa, i když
se řádek přesunul k dřívějšímu datu: Tab nebo Enter za koncem nového
řádku, nebo Dolů z něj, vás přivede na prázdný řádek pod zápisy, takže
můžete hned psát další zápis. Pokud jste šli na existující zápis
(Nahoru, nebo Dolů ze zápisu, který jste upravili), kurzor stojí na
tom zápisu, kamkoli jej řazení dalo. Když opustíte poslední řádek
stránky směrem dolů, ukáže se další stránka.

Řádek se zaúčtuje jen tehdy, když každá buňka obsahuje platnou hodnotu
(viz 5.). Pokud ne, upozornění řekne, který sloupec je špatně a co
přijímá; stiskněte OK (Alt+O) a kurzor bude v té buňce, abyste ji
opravili, nebo stiskněte Escape a vezměte řádek zpět. Do té doby se
z řádku nic nezaúčtuje a Uložit, Konec a ostatní příkazy, které
zaúčtují napsaný řádek, na něj také čekají.

Pokladní kniha (F5) a Kreditní karta (F8) mají sloupce

  Datum        den platby, například 5.12.2003
  Kód          malé číslo podle vás (0 až 255), například pro
               seskupení plateb; nepotřebujete-li jej, nechte prázdné
  Příjem       peníze, které přicházejí
  Výdaj        peníze, které odcházejí
  Zůstatek     průběžný zůstatek po řádku
  Popis        text

Částku napište do Příjmu nebo do Výdaje. Řádek s oběma zaúčtuje
výdaj.

Bankovní účet (F6) otevře vlastní okno se sloupci

  Č.           číslo zápisu (číslo výpisu nebo šeku)
  Datum        datum zápisu
  Popis        text
  Výběr        peníze vybrané z účtu
  Vklad        peníze vložené na účet
  Zůstatek     zůstatek po zápisu

Řádek s výběrem i vkladem zaúčtuje vklad.

Splatnosti (F7) mají sloupce

  Splatnost    den, kdy je platba splatná; řádky jsou podle něj seřazené
  Zaúčtováno   den, kdy byla platba zaúčtována
  Částka       částka; u platby, kterou dlužíte, napište znaménko minus
  Zůstatek     průběžný součet částek
  Popis        text

Splatnost se může opakovat, může být zaplacena do jiného listu a může
vám připomenout, že je splatná: viz kapitola 23.


5. ZADÁVÁNÍ DAT A ČÁSTEK
------------------------

Data se píší den.měsíc.rok: 5.12.2003 nebo 05.12.2003, také 5/12/2003
nebo 5-12-2003; funguje i rok-měsíc-den (2003-12-05). Den a měsíc mají
jednu nebo dvě číslice. Rok pište celý: 2003, ne 03. Přijímají se roky
1970 až 9999 a jen dny, které měsíc má: 31.2.2003 se odmítne. Datum
načtené ze souboru zůstane tak, jak je uložené, i takové jako
31.2.2003, dokud jeho buňku nezměníte. Každá buňka data musí být
vyplněná.

Částky jsou číslice s tečkou nebo čárkou před haléři: 12.50, 12,50,
1200, 0.99. Tisíce můžete oddělit mezerou, apostrofem nebo tou tečkou
či čárkou, která není desetinnou značkou: 1 234.50, 1'234.50,
1,234.50 a 1.234,50 jsou všechny 1234.50. Jediná tečka nebo čárka,
za kterou následují právě tři číslice, odděluje tisíce: 1,500 a 1.500
jsou 1500. Do buněk se vejdou částky do 9 999 999.99. Ve splatnostech
znaménko minus označuje platbu, kterou dlužíte; ostatní listy mají
místo toho sloupec pro odcházející peníze. Písmena, znaky měn a jiné
znaky se odmítnou. Vellicor ukazuje každou částku se dvěma desetinnými
místy.

Kód je celé číslo od 0 do 255, číslo bankovního účtu od 0 do 32767;
pro žádný nechte buňku prázdnou. Kód, který má název (viz
22. POJMENOVANÉ KÓDY), ukazuje svůj název šedě vedle čísla a místo
čísla lze napsat název (viz 22.).


6. STRÁNKOVÁNÍ
--------------

PgDn ukáže další stránku a PgUp předchozí. Stránka se posune o 21
řádků, takže poslední řádek jedné stránky je prvním řádkem další a
nikdy neztratíte přehled, kde jste. Na poslední stránce PgDn nedělá
nic; na první stránce PgUp nedělá nic.

Odstránkujete-li od řádku, do kterého jste psali, ale nezaúčtovali
jej, další klávesa vás vrátí na ten řádek s vaším textem, přesně jak
jste jej napsali, a s kurzorem v buňce, kterou jste opustili, abyste
jej mohli dokončit.


7. SCHRÁNKA
-----------

Úpravy > Vyjmout (Ctrl+X) vezme zápis pod kurzorem z listu a uschová
jej; Kopírovat (Ctrl+C) uschová kopii a zápis ponechá. Vložit (Ctrl+V)
přidá uschovaný zápis do listu jako další zápis, zařazený podle svého
data; nikdy nenahradí zápis pod kurzorem. Kurzor pak jde na prázdný
řádek pod zápisy. Uschovaný zápis zůstává, takže jej můžete vložit
znovu. Smazat (Ctrl+D) odstraní zápis pod kurzorem (na prázdném řádku
jen smaže, co jste napsali).

Schránka drží jeden zápis. Vkládat můžete mezi listy: zápis vložený
do splatností dostane své datum jako datum splatnosti. Řádek, do
kterého píšete, se před vložením zaúčtuje.

List pojme nejvýše 32 767 zápisů. Řádek napsaný nebo vložený do plného
listu se nezaúčtuje; upozornění to řekne a řádek zůstane na obrazovce.

Příkazy úprav fungují v pokladní knize, v listu kreditní karty a ve
splatnostech. V okně bankovního účtu upravujte řádky přímo.


8. SOUBORY
----------

Soubor > Nový (Ctrl+N) vyprázdní všechny listy. Soubor > Otevřít
(Ctrl+O) ukáže datové soubory aktuální složky; napište název do pole a
stiskněte OK nebo Enter. Escape ruší. K názvu bez tečky se přidá
".vcd". Soubor, který není datovým souborem Vellicoru, se odmítne a
vaše listy zůstanou, jak byly. Soubor se načte do listů místo toho, co
obsahovaly. Po Nový a Otevřít se znovu ukáže list, ve kterém jste byli
(pokladní kniha, pokud jste nebyli v žádném).

Soubor > Uložit (Ctrl+S) zapíše všechny listy do aktuálního souboru;
poprvé se zeptá na název jako Uložit jako (F12). Když Nový nebo
Otevřít najdou neuložené změny, nejprve se zeptají, jako Konec.

Každé uložení ponechá předchozí verzi vašeho souboru jako NÁZEV.vcd~;
zastaví-li se počítač během ukládání, váš soubor zůstane takový, jaký
byl před tím uložením.

NÁZEV.vcd~ je týž název s přidanou vlnovkou. Poškodí-li se někdy
nejnovější soubor, zkopírujte NÁZEV.vcd~ přes NÁZEV.vcd a získáte stav
předchozího uložení.

Nic, co jste zaúčtovali, se neztratí, když program skončí bez uložení:
pád, výpadek proudu, zavřený terminál nebo zabitý program ztratí
nejvýše řádek, který jste psali. Každý zápis, který zaúčtujete,
změníte, smažete, vyjmete nebo vložíte, se hned zapíše do deníku
vedle vašeho souboru (.NÁZEV.vcd.journal; .unnamed.journal pro
dokument bez názvu). Když Vellicor spustíte znovu nebo ten soubor
otevřete, řekne vám, kolik neuložených změn našel a odkdy:
  Obnovit   soubor se načte a změny se provedou znovu; listy pak
            obsahují neuložené změny - uložte je.
  Zahodit   změny se odloží jako .NÁZEV.vcd.journal~ až do dalšího
            uložení, kdybyste je přece jen chtěli.
Deník zapsaný pro jinou verzi souboru (mezitím změněného jiným
programem) se nikdy nepoužije; odloží se stejně. Každé uložení začne
deník znovu; Nový a Konec bez uložení jej odstraní.

Nástroje > Prohlížeč souborů (F3) vypíše všechny soubory aktuální
složky.

Soubor > Import (Ctrl+L) přenese bankovní výpis do listu, aniž byste
jej opisovali. Dialog souboru vypíše všechny soubory aktuální složky;
napište název výpisu (OFX nebo QFX, CAMT.053 XML, QIF nebo CSV) a
stiskněte Enter. Dialog importu pak ukáže, co by import udělal:
  tlačítko listu  list, do kterého řádky přijdou (Alt+S prochází
                  čtyři listy; začíná ukázaným listem, jinak bankovním
                  účtem)
  tlačítko pravidel  jak banka píše své soubory CSV (Alt+N prochází
                  "No rules" a soubory *.rules aktuální složky a
                  složky výpisu)
  seznam          každý řádek výpisu s jeho stavem: nový, duplicitní
                  (list jej již má) nebo odmítnutý, s důvodem; nad
                  ním kolik je kterých
OK (Enter) zaúčtuje nové řádky do listu jako jednu změnu a ukáže list
(Úpravy > Zpět, Ctrl+Z, je vezme zpět všechny najednou); Zrušit (Esc)
nezaúčtuje nic. Řádek je duplicitní, když list má zápis s odkazem
banky, jinak zápis se stejným datem, částkou a textem; dva stejné
řádky jednoho dne proti jednomu zápisu dají jeden duplicitní a jeden
nový řádek. Opětovný import výpisu, nebo výpisu, který se překrývá
s posledním, tak zaúčtuje jen to, co je nové. Soubor CSV bez pravidel
musí mít sloupce exportu CSV programu vellicor-tool; jeden odmítnutý
řádek v něm nezaúčtuje nic ("Mend the refused rows first"). Soubory
pravidel popisuje data/import-rules/README.md, s příklady. Odkaz banky
každého importovaného zápisu se uchová v datovém souboru s jeho
zápisem.

Soubor > Export (Ctrl+W) zapíše zápisy do souboru pro jiné programy:
  tlačítko formátu  JSON, CSV nebo Ledger (deník pro ledger a
                  hledger); Alt+F je prochází
  tlačítko listu  všechny čtyři listy nebo jeden (Alt+S); začíná
                  ukázaným listem. CSV zapisuje vždy jeden list
  Název souboru   začíná názvem datového souboru s koncovkou formátu
                  (home.json, home-cash.csv); napište jiný
OK zapíše soubor v jednom kroku a řekne vám jeho název. Bajty jsou
ty, které zapíše vellicor-tool export z uloženého souboru. Jiný soubor
toho názvu se nahradí jen tehdy, když odpovíte Ano (Enter jej
ponechá); datový soubor (název .vcd nebo soubor, který jej obsahuje)
se nikdy nepřepíše.
