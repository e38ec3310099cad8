<?xml version="1.0" encoding="UTF-8"?>
<!-- What both styles of an exported log share: the parameters, the page around the actions, and an action's output.
     A style includes this file and gives the template "content". The page loads nothing from elsewhere. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no" doctype-system="about:legacy-compat"/>

  <xsl:param name="ErrorsOnly" select="0"/>
  <xsl:param name="IncludeOutput" select="1"/>
  <xsl:param name="IncludeActionRunTime" select="1"/>
  <xsl:param name="IncludeActionStartTime" select="0"/>
  <xsl:param name="IncludeActionEndTime" select="0"/>
  <xsl:param name="IncludeActionType" select="0"/>
  <xsl:param name="IncludeHeading" select="1"/>
  <xsl:param name="IncludeSummary" select="1"/>
  <xsl:param name="LineNumbers" select="0"/>
  <xsl:param name="IncludeSearch" select="0"/>
  <!-- Dark or Light. Without one the page follows the reader's preference. -->
  <xsl:param name="Theme"/>

  <xsl:template match="/cz6log">
    <html lang="en" class="{$Theme}">
      <head>
        <meta name="viewport" content="width=device-width"/>
        <title>Build log: <xsl:value-of select="@projectname"/></title>
        <xsl:call-template name="style"/>
      </head>
      <body>
        <xsl:if test="$IncludeHeading = 1">
          <h1>Build log: <xsl:value-of select="@projectname"/></h1>
        </xsl:if>
        <xsl:if test="$IncludeSummary = 1"><xsl:call-template name="summary"/></xsl:if>
        <xsl:if test="$IncludeSearch = 1"><xsl:call-template name="search"/></xsl:if>
        <xsl:call-template name="content"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="style">
    <style>
html { color-scheme: light dark; font: 14px/1.5 system-ui, sans-serif; --faint: #8882; --muted: #888; }
html.Dark { color-scheme: dark; }
html.Light { color-scheme: light; }
body { margin: 1.5em; }
h1 { font-size: 1.5em; }
dl { display: grid; grid-template-columns: max-content auto; gap: 0 1em; }
dt, .fact { color: var(--muted); }
dd { margin: 0; }
input { width: 20em; margin-bottom: 1em; }
table { width: 100%; border-collapse: collapse; }
th, td { padding: .1em .6em; text-align: left; vertical-align: top; }
tbody { border-top: 1px solid var(--faint); counter-reset: line; }
details details { margin-left: 1.3em; }
summary { cursor: pointer; }
summary span + span { margin-left: 1em; }
.actionlist { font-weight: bold; }
.output { counter-reset: line; }
.title { margin: .2em 0; font-style: italic; }
.group { margin-left: 1em; }
pre { margin: .2em 0; padding: .3em .6em; background: var(--faint); white-space: pre-wrap; overflow-wrap: anywhere; }
pre span::before { counter-increment: line; content: counter(line); display: inline-block; min-width: 3em;
  margin-right: 1em; text-align: right; color: var(--muted); }
.Error, .Failed { color: #e5484d; }
.Warning, .ErrorIgnored { color: #c27c0e; }
.Completed, .Succeeded { color: #2f9e5f; }
    </style>
  </xsl:template>

  <xsl:template name="summary">
    <!-- A build that is still running has no result yet. -->
    <xsl:variable name="result">
      <xsl:choose>
        <xsl:when test="@result = 1">Succeeded</xsl:when>
        <xsl:when test="descendant::action[@statusText = 'Running']">Running</xsl:when>
        <xsl:when test="descendant::action[@statusText = 'Error']">Failed</xsl:when>
        <xsl:otherwise>Not completed</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <dl>
      <dt>Result</dt><dd class="{$result}"><xsl:value-of select="$result"/></dd>
      <dt>Project</dt><dd><xsl:value-of select="@filename"/></dd>
      <dt>Computer</dt><dd><xsl:value-of select="@computerName"/></dd>
      <dt>Started</dt>
      <dd>
        <xsl:value-of select="concat(substring(@starttime, 1, 4), '-', substring(@starttime, 5, 2), '-',
                                     substring(@starttime, 7, 2), ' ')"/>
        <xsl:apply-templates select="@starttime"/>
      </dd>
      <dt>Run time</dt><dd><xsl:value-of select="@elapsedtime"/></dd>
    </dl>
  </xsl:template>

  <!-- Hides each element of the class "entry" that does not hold the text, and opens the others. -->
  <xsl:template name="search">
    <input id="search" type="search" placeholder="Search" aria-label="Search"/>
    <script>
document.getElementById("search").addEventListener("input", function () {
  const wanted = this.value.toLowerCase();
  for (const entry of document.querySelectorAll(".entry")) {
    entry.hidden = !entry.textContent.toLowerCase().includes(wanted);
    if (wanted) entry.open = !entry.hidden;
  }
});
    </script>
  </xsl:template>

  <!-- A time is yyyymmddhhnnss. -->
  <xsl:template match="@starttime | @endtime | @runtime">
    <xsl:value-of select="concat(substring(., 9, 2), ':', substring(., 11, 2), ':', substring(., 13, 2))"/>
  </xsl:template>

  <xsl:template match="@statusText">
    <span class="{translate(., ' ', '')}"><xsl:value-of select="."/></span>
  </xsl:template>

  <!-- The facts that the parameters ask for, each in an element of this name. -->
  <xsl:template name="facts">
    <xsl:param name="element"/>
    <xsl:if test="$IncludeActionType = 1">
      <xsl:element name="{$element}">
        <xsl:attribute name="class">fact</xsl:attribute>
        <xsl:value-of select="@actionname"/>
      </xsl:element>
    </xsl:if>
    <xsl:if test="$IncludeActionStartTime = 1">
      <xsl:call-template name="time">
        <xsl:with-param name="element" select="$element"/>
        <xsl:with-param name="title" select="'Start time'"/>
        <xsl:with-param name="time" select="@starttime"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="$IncludeActionEndTime = 1">
      <xsl:call-template name="time">
        <xsl:with-param name="element" select="$element"/>
        <xsl:with-param name="title" select="'End time'"/>
        <xsl:with-param name="time" select="@endtime"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="$IncludeActionRunTime = 1">
      <xsl:call-template name="time">
        <xsl:with-param name="element" select="$element"/>
        <xsl:with-param name="title" select="'Run time'"/>
        <xsl:with-param name="time" select="@runtime"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="time">
    <xsl:param name="element"/>
    <xsl:param name="title"/>
    <xsl:param name="time"/>
    <xsl:element name="{$element}">
      <xsl:attribute name="class">fact</xsl:attribute>
      <xsl:attribute name="title"><xsl:value-of select="$title"/></xsl:attribute>
      <xsl:apply-templates select="$time"/>
    </xsl:element>
  </xsl:template>

  <xsl:template name="output">
    <div class="output"><xsl:apply-templates select="*[self::message or self::messagegroup]"/></div>
  </xsl:template>

  <xsl:template match="messagegroup">
    <p class="title {@statusText}"><xsl:value-of select="@title"/></p>
    <div class="group"><xsl:apply-templates select="*"/></div>
  </xsl:template>

  <!-- One element holds a run of messages. After several of them, the end tag is indented on a line of its own. -->
  <xsl:template match="message">
    <xsl:variable name="indent" select="substring-after(preceding-sibling::text()[1], '&#10;')"/>
    <xsl:variable name="kept" select="string-length() - string-length($indent) - 1"/>
    <xsl:variable name="isIndented" select="substring(., $kept + 1) = concat('&#10;', $indent)"/>
    <xsl:variable name="text" select="substring(., 1, $kept * $isIndented + string-length() * not($isIndented))"/>
    <pre>
      <xsl:choose>
        <xsl:when test="$LineNumbers = 1">
          <xsl:call-template name="lines"><xsl:with-param name="text" select="$text"/></xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
      </xsl:choose>
    </pre>
  </xsl:template>

  <!-- A span for each line of "text" followed by "rest", which holds no line break. Halving keeps the recursion
       shallow, and the time in bounds, for output of any length. -->
  <xsl:template name="lines">
    <xsl:param name="text"/>
    <xsl:param name="rest" select="''"/>
    <xsl:choose>
      <xsl:when test="contains($text, '&#10;')">
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:variable name="second" select="substring($text, $half + 1)"/>
        <xsl:call-template name="lines">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
          <xsl:with-param name="rest" select="substring-before(concat($second, $rest, '&#10;'), '&#10;')"/>
        </xsl:call-template>
        <xsl:if test="contains($second, '&#10;')">
          <xsl:call-template name="lines">
            <xsl:with-param name="text" select="substring-after($second, '&#10;')"/>
            <xsl:with-param name="rest" select="$rest"/>
          </xsl:call-template>
        </xsl:if>
      </xsl:when>
      <xsl:otherwise><span><xsl:value-of select="concat($text, $rest, '&#10;')"/></span></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
