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
programem) se nikdy nepoužije; uchová se pod vlastním názvem s časem
(.NÁZEV.vcd.journal-RRRRMMDD-HHMMSS), který řekne oznámení a žádné
uložení jej neodstraní. vellicor-tool nezapíše soubor, jehož deník
obsahuje změny: nejprve soubor otevřete ve Vellicoru. Každé uložení
začne deník znovu; Nový a Konec bez uložení jej odstraní. Když deník
nelze zapsat (plný disk, složka jen pro čtení), řekne to jednou
oznámení: dokud neuložíte, pád vaše změny ztratí.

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


9. TISK
-------

Soubor > Tisk (Ctrl+P) vytiskne list, ve kterém jste: bankovní účet,
když je jeho okno otevřené, jinak list ukázaný v hlavním okně. Vellicor
zapíše sestavu do printer.prn v aktuální složce a předá ten soubor
tiskové frontě systému (lp nebo lpr).

Každá sestava začíná záhlavím: list, název souboru a data jeho prvního
a posledního zápisu. Sestava pokladní knihy vypíše každý zápis s jeho
datem, kódem, příjmem nebo výdajem, průběžným zůstatkem a popisem;
sestava kreditní karty má stejné sloupce. Sestava bankovního účtu
vypíše číslo, datum, výběr nebo vklad, zůstatek a popis každého
zápisu; sestava splatností vypíše každou platbu s datem splatnosti,
datem, kdy byla zaúčtována, částkou, průběžným součtem a popisem.
Každou sestavu končí řádek Total.

Tisková fronta pracuje vedle Vellicoru: během tisku pracujete dál a
druhý tisk počká, než je první předán. Není-li nainstalováno ani lp,
ani lpr, nebo fronta selže, řekne to upozornění; sestava je stále
v printer.prn (otevřete ji libovolným textovým editorem) a errors.log
říká, co se pokazilo.


10. VÝVOJ ZŮSTATKU
------------------

Nabídka Výkazy ukazuje, jak se měnil zůstatek pokladní knihy:

  Zůstatek po dnech     F9     jeden řádek na každý den se zápisy
  Zůstatek po týdnech   F10    jeden řádek na týden
  Zůstatek po měsících  F11    jeden řádek na měsíc
  Zůstatek po letech    Ctrl+Y jeden řádek na rok

Každý řádek ukazuje první datum období, součet jeho částek a změnu
proti předchozímu období v procentech. První období ukazuje +100 (nebo
-100, když jeho součet není nad nulou). Posouvejte šipkami a PgUp a
PgDn; OK nebo Enter okno zavře. Tlačítko Graf (Alt+C) ukáže tatáž
období jako graf (viz 22.); jeho tlačítko Text (Alt+T) vrátí řádky.
Tisk (Alt+P) vytiskne vývoj pod záhlavím vytištěného listu.


11. OSOBNÍ ÚDAJE A JAZYK
------------------------

Osobní > Údaje a nastavení (F2) ukáže celý text souboru Vellic.cfg:
vaše osobní údaje, nastavení zobrazení a slovo jazyka. Pište na konec
textu: Enter začne nový řádek, Tab napíše tabulátor a Backspace smaže
poslední znak. Stiskem OK text zapíšete zpět; Zrušit nebo Escape
ponechá soubor, jak byl. Soubor nastavení vypadá takto (každý řádek
údaje začíná tabulátorem):

  Personal Information {
          First Name = Jana;
          Last Name = Novak;
          Address = 12 Main Street;
          City = Springfield;
          Country = USA;
          Phone Number = 555 0100;
  }
  Display {
          driver = VGA;
          screen = 640x480;
          colors = 16;
          path = ;
  }
  English

Slovo jazyka je English (angličtina), Cesky (čeština) nebo Espanol
(španělština), v tomto pravopisu a s velkým písmenem. Obsahuje-li text
více než jedno, vyhraje první z English, Cesky a Espanol, v tomto
pořadí. Bez žádného z nich mluví Vellicor anglicky. Každý údaj oddílu
Display končí středníkem.

Změny jazyka a zobrazení se projeví při příštím spuštění nebo po
Nápověda > Restartovat.

Datový soubor uchovává své texty v kódové stránce jazyka, ve kterém
byly napsány: češtinu v Kamenických, angličtinu a španělštinu v
americké stránce 437. Soubor napsaný česky a otevřený v angličtině nebo
španělštině (i naopak, také po změně jazyka a restartu) ukazuje texty
písmeny obrazovky, s ? za písmeno, které obrazovka nemá; soubor je
uchová, jak byly, takže text, který nezměníte, se uloží beze změny.
Nově napsaný text se uloží ve stránce souboru a písmeno, které tato
stránka nemá, do něj napsat nelze. Soubor, jehož texty se v obou
stránkách čtou stejně (třeba prostá písmena), převezme stránku jazyka.

Osobní > Osobní formulář (Ctrl+E) ukáže formulář pro vaše jméno,
adresu, telefon a e-mail. OK uchová, co jste napsali, v bloku Personal
Information souboru Vellic.cfg (zbytek souboru zůstane, jak je) a
formulář to příště ukáže znovu; Zrušit nebo Escape neuchová nic. Pole
nesmí obsahovat složenou závorku ani slova Display, English, Cesky
nebo Espanol, která by změnila nastavení: OK to pak řekne pod poli a
nechá kurzor v tom poli, abyste jej opravili.

Dokud neexistuje Vellic.cfg, ukáže Údaje a nastavení komentovaný
příklad k vyplnění; OK jej zapíše jako vaše nastavení.


12. RESTART
-----------

Nápověda > Restartovat (Ctrl+R) zavře Vellicor a hned jej znovu spustí,
přičemž znovu načte Vellic.cfg a texty jazyka. Obsahuje-li některý
list neuložené změny, nejprve se zeptá, jako Konec: Ano uloží, Ne
restartuje bez uložení, Zrušit se vrátí k práci. Po restartu se znovu
ukáže list, ve kterém jste byli, prázdný (zpočátku pokladní kniha).


13. KALKULAČKA
--------------

Nástroje > Kalkulačka (Ctrl+K) otevře malou kalkulačku. Napište výpočet
nebo klikejte na její tlačítka: číslice, tečku (funguje i čárka),
+ - * /, % a závorky. Enter nebo = dá výsledek, Backspace vezme zpět
poslední znak, Del začne znovu a Escape smaže, co je napsáno; Escape
na prázdné kalkulačce ji zavře.

Kalkulačka počítá v přesných desetinných číslech: 0.1 + 0.2 je 0.30,
ne číslo blízko něj. Dělení ponechá dvanáct desetinných míst. Násobení
a dělení jdou před sčítáním a odčítáním: 2 + 3 * 4 je 14. Procenta
fungují jako na stolní kalkulačce: 50% je 0.5, 200 * 10% je 20 a
procento přičtené nebo odečtené se vztahuje k číslu před ním:
200 + 10% je 220, 200 - 10% je 180.

Po výsledku číslo začne další výpočet a operátor pokračuje
s výsledkem. Dělení nulou nebo něco, co není výpočet, se ukáže červeně
nad displejem; výpočet zůstane, aby jej Backspace mohl opravit.

Paměť: M+ přičte výsledek ukázaného výpočtu k paměti, M- jej odečte,
MR vrátí paměť a MC ji vyprázdní. M vedle displeje říká, že paměť
obsahuje číslo. Klávesy jsou Alt+P (M+), Alt+M (M-), Alt+R (MR) a
Alt+L (MC).

Otevřená, když kurzor stojí v buňce částky (příjem nebo výdaj, výběr
nebo vklad, částka splatnosti), kalkulačka říká, že Enter dá výsledek
do buňky. Enter pak vloží výsledek, zaokrouhlený na haléře, do té
buňky a kalkulačku zavře; řádek opusťte jako obvykle, aby se
zaúčtoval. Escape ji zavře bez změny buňky.


14. TIPY
--------

Nápověda > Tipy (Ctrl+T) ukáže krátký tip o klávese nebo funkci
Vellicoru. Další (Alt+N nebo šipka Vpravo) a Předchozí (Alt+P nebo
šipka Vlevo) procházejí tipy; OK, Enter nebo Escape okno zavře.

Tip se také ukáže jednou při spuštění Vellicoru. Přepínač ukazování
tipů při spuštění v okně (Alt+S) to vypne, nebo znovu zapne; Vellicor
jej uchová jako řádek "Tips at start = no;" v souboru Vellic.cfg, který
můžete změnit i v Údaje a nastavení. Spuštění s --script ukáže tip jen
tehdy, když ten řádek říká yes.

Tipy pocházejí ze souborů tips.en, tips.cs a tips.es vedle této
příručky: prostý text, jeden odstavec na tip.


15. ADRESÁŘ
-----------

Osobní > Adresář (Ctrl+B) uchovává lidi a firmy, se kterými jednáte:
jméno, adresu, město, zemi, telefon, e-mail a poznámku. Je uložen ve
vašem datovém souboru, takže adresy uchováte uložením souboru; otázka
při ukončení se na ně ptá jako na listy.

Seznam vlevo ukazuje jména v abecedním pořadí. Pište do pole hledání a
seznam ukáže jen jména, která obsahují, co jste napsali. Nahoru a Dolů
(PgUp, PgDn) nebo kliknutí vyberou adresu; její pole se ukážou vpravo.

Přidat (Alt+A) vyprázdní pole pro novou adresu; napište ji, z pole do
pole přecházejte klávesou Tab (Shift+Tab jde zpět), a stiskem Přidat
ji uložte. Chcete-li adresu změnit, vyberte ji, změňte její pole a
stiskněte Změnit (Alt+H). Smazat (Alt+D) odstraní vybranou adresu.
Tisk (Alt+P) vytiskne celý seznam. OK nebo Escape okno zavře.

vellicor-tool export FILE.vcd vypíše adresy jako "addresses".


16. PŘÍKAZOVÝ ŘÁDEK
-------------------

Nástroje > Příkazový řádek (F4) skryje okno a spustí váš příkazový
řádek v terminálu, ze kterého jste Vellicor spustili. Napište exit a
vrátíte se do Vellicoru. Spuštěný bez terminálu (například z nabídky
plochy) vám to Vellicor řekne v upozornění a zůstane, jak byl.


17. KDYŽ SE NĚCO POKAZÍ
-----------------------

Vellicor zaznamenává své problémy do errors.log v aktuální složce:
soubory, které nešlo otevřít nebo uložit, data, která musel nahradit,
a podobně. Zastaví-li se program při spuštění se zprávou "could not
find language.dat file!", chybí texty jazyka: spusťte jej ze složky,
která obsahuje language.dat, nebo nastavte VELLICOR_DATA_DIR.


18. HLEDÁNÍ ZÁPISŮ
------------------

Úpravy > Hledat (Ctrl+F) hledá zápisy ve všech čtyřech listech, nebo
v jednom. Vyplňte, co víte, a zbytek nechte prázdný:

  Text      část popisu, kdekoli v něm. Velká písmena a diakritika
            se nepočítají: "cafe" najde i "CAFE" s čárkou nad E a
            "zaloha" najde "Záloha" s dlouhým á.
  Částka    450 nebo 12.50 (také 12,50), nebo rozsah: 100..500 (také
            100-500), 100.. (100 a více) nebo ..500. Bez znaménka je
            částka ta, kterou list ukazuje, takže 450 najde platbu 450
            i příjem 450; se znaménkem (-450, +450, -500..-100) se
            najdou jen platby, nebo jen příjmy.
  Data      od a do: den (5.12.2003), měsíc (12.2003) nebo rok
            (2003); od 2003 do 2003 je celý rok. Kterékoli může zůstat
            prázdné. Splatnosti se hledají podle data splatnosti.

Tlačítko vedle textového pole nebo Enter hledá. Tlačítko pod ním
vybírá kde: všechny čtyři listy, nebo jen pokladní kniha, bankovní
účet, splatnosti nebo kreditní karta (česky jsou tato tlačítka Alt+H a
Alt+V, anglicky Alt+S a Alt+A, španělsky Alt+B a Alt+L). Tab a
Shift+Tab přecházejí z pole do pole a na výsledky.

Výsledky vypíší každý nalezený zápis s jeho listem, datem, částkou a
popisem. Vyberte jeden klávesami Nahoru, Dolů, PgUp, PgDn, Home a End
a stiskněte Enter, nebo na něj dvakrát klikněte, nebo na něj klikněte
a stiskněte OK: dialog se zavře a list zápisu se ukáže na stránce
zápisu s kurzorem na zápisu (zápis bankovního účtu v okně bankovního
účtu). Escape nebo Zrušit dialog zavře a nic nezmění. Řádek, který
jste ještě psali, se před hledáním zaúčtuje, jako před uložením.

Úpravy > Hledat dál (Ctrl+G) hledá další zápis posledního hledání za
kurzorem: dál listem, pak ostatními prohledávanými listy a dokola
k prvnímu. Když nic neodpovídá, řekne to upozornění. Dialog si
pamatuje, co jste napsali, pro další hledání.


19. POPISY, KTERÉ SE DOPLŇUJÍ SAMY
----------------------------------

Když píšete popis nového řádku (prázdného řádku za zápisy) v pokladní
knize, v listu kreditní karty nebo ve splatnostech, Vellicor hledá
poslední dřívější zápis téhož listu, jehož popis začíná tím, co jste
napsali (velká písmena a diakritika se nepočítají), a ukáže zbytek
toho popisu šedě za vaším textem. Tab nebo Vpravo jej přijme: popis
bude jako u toho zápisu a vyplní se i jeho kód a částka, kde jsou ty
buňky ještě prázdné (částka, kterou jste napsali, zůstane). Kurzor
zůstane v popisu, abyste se na řádek mohli podívat; další Tab nebo
Enter jej zaúčtuje.

Psaní dál nabídku přehlíží: když už žádný dřívější popis textem
nezačíná, šedý zbytek zmizí a řádek ponechá přesně to, co jste
napsali. Ani Backspace a opuštění buňky nabídku nepřijmou.


20. ZPĚT A OPAKOVAT
-------------------

Úpravy > Zpět (Ctrl+Z) vezme zpět poslední změnu vašich zápisů a
Úpravy > Opakovat (Ctrl+U) znovu provede poslední změnu, kterou jste
vzali zpět. Změna je to, co udělala jedna klávesa nebo kliknutí:
zaúčtovaný řádek (nový, nebo upravený zápis, spolu s přesunem, který
udělalo řazení), smazání, vyjmutí, vložení, v kterémkoli ze čtyř
listů i v okně bankovního účtu, a OK v osobním formuláři (Ctrl+E),
jehož Zpět vrátí souboru Vellic.cfg, co obsahoval předtím. Zpět znovu
a znovu jde dál nazpět, tisíc změn i více; Opakovat jde opět dopředu,
dokud neuděláte novou změnu, která ukončí, co šlo opakovat.

Každé Zpět a Opakovat ukáže list zápisu, který vrátilo (bankovní účet
v jeho okně), na stránce zápisu, s kurzorem na zápisu; zápis, který
Zpět odebralo, ponechá kurzor, kde stál. Řádek, který ještě píšete, se
nejprve zaúčtuje, jako před uložením, takže jej Zpět vezme zpět a
Opakovat jej vrátí (řádek, který nelze zaúčtovat, ukáže své
upozornění a nic se nevezme zpět). Když není co vzít zpět nebo
opakovat, řekne to upozornění.

Zpět funguje i po uložení: zápisy se opět změní a Uložit nebo otázka
při Konec je uchová. Nový a Otevřít začínají bez ničeho k vzetí zpět.
Co Zpět a Opakovat změní, jde do deníku vedle vašeho souboru (viz
8. SOUBORY) jako každá jiná změna, takže po pádu se zápisy vrátí tak,
jak je nechalo poslední Zpět nebo Opakovat.


21. ÚPRAVA BUŇKY, MYŠ A KLÁVESY NABÍDEK
---------------------------------------

Psaní do buňky, na kterou jste právě přišli - klávesou Tab, Enter,
šipkami, Home, End nebo kliknutím - nahradí její text, jako v jiných
tabulkových programech: chcete-li přes 20.00 dát novou částku, jděte
na buňku a napište novou částku. Chcete-li text opravit místo psaní
znovu, stiskněte Shift+F2 nebo klikněte na buňku podruhé: text zůstane,
kurzor stojí za ním a co napíšete, se k němu přidá. Backspace také
text ponechá a smaže jeho poslední znak. Escape stále vrátí celému
řádku, co v něm bylo, než jste do něj psali.

  Home, End       na první nebo poslední buňku řádku
  Shift+F2        ponechat text buňky, přidat k němu nebo jej opravit
  kliknutí        na buňku: kurzor jde tam
  druhé kliknutí  na stejnou buňku: jako Shift+F2

Kliknutí na jiný řádek opustí řádek, do kterého jste psali, stejně
jako klávesa, která jej opouští: řádek se nejprve zaúčtuje a kurzor
jde na buňku, na kterou jste klikli. Nelze-li řádek zaúčtovat
(například datum, které není datem), upozornění řekne proč a kurzor
zůstane v buňce k opravě. Kliknutí na zůstatek jde na částku vedle
něj.

Kolečko myši posouvá, co je pod ukazatelem: list nebo okno bankovního
účtu o stránku na zoubek (jako PgUp a PgDn), text nápovědy a jiné
texty o tři řádky a seznamy souborů a výsledků hledání o jeden řádek.

V otevřené nabídce Nahoru a Dolů označují položky, Enter vybere
označenou a červené písmeno položky ji vybere hned (kde dvě položky
sdílejí písmeno, písmeno přechází z jedné na další a Enter vybírá).
Vlevo a Vpravo otevřou vedlejší nabídku; Escape ji zavře.


22. POJMENOVANÉ KÓDY, PŘEHLED A STATISTIKA
------------------------------------------

Výkazy > Názvy kódů (Shift+F5) dá kódům pokladní knihy a kreditní
karty názvy, například 3 Potraviny nebo 9 Mzda. Napište číslo kódu,
Tab, jeho název a stiskněte Enter nebo Přidat (Alt+A); Druh (Alt+K)
předtím přepne kód mezi příjmem a výdajem. Totéž číslo znovu kód
přejmenuje. Vyberte kód v seznamu (Nahoru, Dolů, kliknutí) a Smazat
(Alt+D) mu název vezme; Tisk (Alt+P) vytiskne seznam. Názvy se ukládají
do datového souboru s listy.

Ve sloupci Kód stojí název pojmenovaného kódu šedě za jeho číslem,
kolik se do buňky vejde. Místo čísla napište začátek názvu: zbytek
názvu a jeho číslo se nabídnou šedě a Tab, Vpravo nebo Enter vloží
číslo do buňky.

Výkazy > Přehled (Shift+F9) sečte každý kód pokladní knihy po měsících:
název kódu, počet jeho zápisů, jeho součet a jeho podíl na všech
výdajích toho měsíce v procentech, pak řádek součtu za každý měsíc a
jeden za všechny. Napište první a poslední den do dvou polí Data (Tab
mezi nimi, Enter je použije; prázdné pole nemá mez). Tlačítko listu
(Alt+S) přepíná mezi pokladní knihou, kreditní kartou a oběma
společně, Měsíc/rok (Alt+M) mezi měsíci a roky. Tisk (Alt+P) vytiskne
řádky a Graf (Alt+C) ukáže součty kódů jako sloupce.

Výkazy > Statistika (Shift+F10) nakreslí vývoj zůstatku listu, ve
kterém jste, jako graf: pro každé období zelený sloupec příjmů a
červený sloupec výdajů a modrou čáru zůstatku. Klávesy položek
nabídky Výkazy vybírají období (F9 den, F10 týden, F11 měsíc, Ctrl+Y
rok), klávesy listů list (F5 pokladní kniha, F6 bankovní účet, F8
kreditní karta, Alt+S oba) a Shift+F9 přepne na sloupce kódů a zpět.
Graf s více obdobími, než pro kolik má místo, ukáže ta poslední. Tisk
(Alt+P) vytiskne čísla grafu, OK nebo Escape okno zavře.

Tatáž čísla dá vellicor-tool bez programu:

  vellicor-tool summary FILE.vcd --sheet both --period year
  vellicor-tool summary FILE.vcd --from 2003-01-01 --format csv
  vellicor-tool chart FILE.vcd --period week -o weeks.png
  vellicor-tool chart FILE.vcd --by code -o codes.svg

summary vypíše řádky okna přehledu (text, csv nebo json); chart zapíše
graf okna statistiky jako obrázek PNG, nebo pro název končící na .svg
jako kresbu SVG. vellicor-tool export vypíše názvy jako "codes".


23. OPAKOVANÉ SPLATNOSTI, PLACENÍ A ODSOUHLASENÍ
------------------------------------------------

Opakované splatnosti. Ctrl+F7 na splatnosti otevře její dialog:

  Opakovat      číslo a jednotka (Alt+R jde dokola: jednou, dny,
                týdny, měsíce, roky)
  Do            poslední den, kdy může být splatná; prázdné bez konce
  Platit do     list, do kterého platba jde (Alt+P: Pokladní kniha,
                Bankovní účet, Kreditní karta)
  [x] Zaúčtovat k datu splatnosti
                platba má datum splatnosti místo dnešního dne

OK (Enter) to uchová se zápisem; Zrušit (Escape) to ponechá, jak bylo.
Měsíční nebo roční splatnost si drží svůj den: splatnost 31. připadne
na poslední den kratších měsíců a po nich opět na 31., a splatnost
posledního dne měsíce zůstane na posledním dni měsíce. Splatnost
29. února připadne v ostatních letech na 28. února.

Zaplatit. Shift+F7 na splatnosti ji zaúčtuje: její částka a popis jdou
do listu, který je pro ni vybrán, s dnešním datem (nebo s datem
splatnosti). Poprvé se dialog výše zeptá, kam jde, a odpověď zůstane
u zápisu. Opakovaná splatnost se pak posune na své další datum
splatnosti; jednorázová, nebo ta za svým dnem Do, ze splatností
odejde.

Připomínky. Při spuštění programu a po otevření souboru se vypíší
splatnosti, které budou splatné v příštích 7 dnech, a ty po
splatnosti, pokud nějaké jsou; Alt+F7 je vypíše kdykoli. Řádek
"Reminder days = 14;" v souboru Vellic.cfg nastaví jiný počet dní.
V seznamu Zaplatit (nebo Enter) zaplatí vybranou. Zůstatek k datu
ukáže, co bude pokladní kniha a bankovní účet obsahovat ke dni
napsanému vedle: jejich zápisy do toho dne a každou platbu, kterou
splatnosti do něj obsahují, včetně opakování a těch po splatnosti,
každou v listu, do kterého se platí (v pokladní knize, dokud není
žádný vybrán). Vytištěná sestava splatností končí stejnými čísly ke
dni vybranému naposledy (30 dní ode dneška, dokud žádný vybrán není).
Příkaz vellicor-tool balance NAME.vcd --until 2004-03-31 je vypíše
také.

Odsouhlasení bankovního účtu. V okně bankovního účtu Shift+F6 označí
zápis pod kurzorem jako vyrovnaný (jeho buňka čísla zezelená) nebo
značku odebere: vyrovnaný znamená, že jej ukazuje výpis banky. Ctrl+F6
otevře Odsouhlasení: napište datum uzávěrky výpisu a jeho zůstatek;
dialog ukáže součet vyrovnaných zápisů do toho data a rozdíl. Když je
rozdíl 0, OK označí ty zápisy jako odsouhlasené (jejich buňka čísla
zmodrá); jinak rozdíl zůstane ukázaný, dokud značky nebo čísla nejsou
správně. Značky vyrovnání, odsouhlasení a pravidla opakování se ukládají
s datovým souborem.
